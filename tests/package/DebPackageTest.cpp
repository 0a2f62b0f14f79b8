// The release build tree and the Debian package that scripts/package builds in it: the
// package unpacked with dpkg-deb into a temporary root and used from there. Registered only
// when the build knows where that tree is (TWOFOLD_RELEASE_DIR).

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/PackageSupport.h"

namespace {

using package::Contains;
using package::RunCommand;

class DebPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* folder = std::getenv("TWOFOLD_RELEASE_DIR");
        releaseDir_ = folder != nullptr ? folder : "";
        deb_ = releaseDir_ + "/twofold_" TWOFOLD_VERSION "_amd64.deb";
        root_ = std::make_unique<e2e::TempDir>();
        const e2e::RunResult unpacked = RunCommand({"dpkg-deb", "-x", deb_, root_->Path()}, "/");
        unpackError_ = unpacked.status == 0 ? "" : unpacked.err;
    }
    static void TearDownTestSuite() { root_.reset(); }

    void SetUp() override { ASSERT_EQ(unpackError_, "") << deb_; }

    static std::string Usr() { return root_->Path() + "/usr"; }

    static std::string releaseDir_;
    static std::string deb_;

private:
    static std::unique_ptr<e2e::TempDir> root_;
    static std::string unpackError_;
};

std::string DebPackage::releaseDir_;
std::string DebPackage::deb_;
std::unique_ptr<e2e::TempDir> DebPackage::root_;
std::string DebPackage::unpackError_;

TEST_F(DebPackage, ControlNamesPackageVersionArchitectureAndComputedDepends) {
    const auto field = [](const std::string& name) {
        const e2e::RunResult run = RunCommand({"dpkg-deb", "-f", deb_, name}, "/");
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    };
    EXPECT_EQ(field("Package"), "twofold\n");
    EXPECT_EQ(field("Version"), TWOFOLD_VERSION "\n");
    EXPECT_EQ(field("Architecture"), "amd64\n");
    EXPECT_TRUE(Contains(field("Maintainer"), "twofold developers"));
    // Computed from the libraries the binary links to, with versions.
    const std::string depends = field("Depends");
    EXPECT_TRUE(Contains(depends, "libc6 (>= ")) << depends;
    EXPECT_TRUE(Contains(depends, "libstdc++6 (>= ")) << depends;
}

TEST_F(DebPackage, HoldsAStrippedBinaryTheManPageTheLicenceAndTheCompletion) {
    const std::string binary = Usr() + "/bin/twofold";
    EXPECT_EQ(package::VersionOf(binary), TWOFOLD_VERSION);
    const e2e::RunResult file = RunCommand({"file", "-b", binary}, "/");
    EXPECT_TRUE(Contains(file.out, "ELF 64-bit")) << file.out;
    EXPECT_TRUE(Contains(file.out, ", stripped")) << file.out;

    EXPECT_EQ(
        package::ManPageVersion(e2e::ReadBytes(Usr() + "/share/man/man1/twofold.1").value_or("")),
        TWOFOLD_VERSION);
    EXPECT_TRUE(
        Contains(e2e::ReadBytes(Usr() + "/share/doc/twofold/LICENSE").value_or(""), "MIT License"));
    EXPECT_TRUE(
        Contains(e2e::ReadBytes(Usr() + "/share/bash-completion/completions/twofold").value_or(""),
                 "complete -o default -F _twofold twofold"));
}

// Without --strip: the release configuration strips on its own.
TEST_F(DebPackage, ReleaseTreeInstallsAStrippedBinary) {
    const e2e::TempDir prefix;
    const e2e::RunResult installed =
        RunCommand({"cmake", "--install", releaseDir_, "--prefix", prefix.Path()}, "/");
    ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
    const e2e::RunResult file = RunCommand({"file", "-b", prefix.Join("bin/twofold")}, "/");
    EXPECT_TRUE(Contains(file.out, ", stripped")) << file.out;
    EXPECT_EQ(package::VersionOf(prefix.Join("bin/twofold")), TWOFOLD_VERSION);
}

TEST_F(DebPackage, CMakePackageFromTheUnpackedRootBuildsTheExample) {
    const e2e::TempDir dir;
    package::CopyExamples(dir.Path());
    const std::string build = dir.Join("build");
    const e2e::RunResult configured = package::ConfigureExample(dir.Path(), build, Usr());
    ASSERT_EQ(configured.status, 0) << configured.out << configured.err;
    const e2e::RunResult built = RunCommand({"ninja"}, build);
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    EXPECT_TRUE(Contains(RunCommand({"ninja", "-t", "commands"}, build).out,
                         Usr() + "/bin/twofold --quiet"));
    const e2e::RunResult ran = e2e::RunProgram(build + "/geometry_app", {}, dir.Path());
    EXPECT_EQ(ran.status, 0);
    EXPECT_TRUE(Contains(ran.out, "circle area 3.1416\n")) << ran.out;
}

}  // namespace
