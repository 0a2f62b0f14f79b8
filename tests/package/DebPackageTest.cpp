// The release build tree and the Debian package that scripts/package builds in it: the
// package unpacked with dpkg-deb into a temporary root and used from there. Registered only
// when the build knows where that tree is (TWOFOLD_RELEASE_DIR).

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "support/PackageSupport.h"

namespace {

using package::Contains;
using package::RunCommand;

// Shared by every test of the suite: the package is unpacked once per suite, and a failed unpack
// is recorded here rather than asserted, so that each test then stops in SetUp with the package
// path.
class DebPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* folder = std::getenv("TWOFOLD_RELEASE_DIR");
        // With TWOFOLD_RELEASE_DIR unset, releaseDir_ is empty and deb_ becomes
        // "/twofold_<version>_amd64.deb" at the file system root, so the unpack fails and every
        // test reports it.
        releaseDir_ = folder != nullptr ? folder : "";
        deb_ = releaseDir_ + "/twofold_" TWOFOLD_VERSION "_amd64.deb";
        root_ = std::make_unique<e2e::TempDir>();
        const e2e::RunResult unpacked = RunCommand({"dpkg-deb", "-x", deb_, root_->Path()}, "/");
        // An empty unpackError_ is what SetUp takes as success; on failure it holds dpkg-deb's
        // standard error.
        unpackError_ = unpacked.status == 0 ? "" : unpacked.err;
    }
    // Drops the unpacked root once the last test of the suite has run; Usr() must not be called
    // after this.
    static void TearDownTestSuite() { root_.reset(); }

    // An ASSERT in SetUp ends the test before its body, so no test reads a root that was never
    // filled.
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
    // Each control field is read straight from the .deb with dpkg-deb -f, which prints the value
    // and a newline, hence the trailing "\n" in the expectations.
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
    EXPECT_EQ(field("Recommends"), "bash-completion\n");
    // Every line of the Description field, the synopsis and each continuation line alike, must fit
    // in 80 columns.
    std::istringstream description(field("Description"));
    for (std::string line; std::getline(description, line);) {
        EXPECT_LE(line.size(), 80u) << line;
    }
}

TEST_F(DebPackage, LintianReportsNoErrorAndNoWarning) {
    // With --fail-on error,warning, lintian exits non-zero on either kind; the loop below also
    // names each offending tag in the failure.
    const e2e::RunResult run = RunCommand({"lintian", "--fail-on", "error,warning", deb_}, "/");
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        // rfind(prefix, 0) can only match at position 0, so this is a starts-with test on
        // lintian's "E: " and "W: " tags.
        EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
        EXPECT_NE(line.rfind("W: ", 0), 0u) << line;
    }
}

TEST_F(DebPackage, HoldsAStrippedBinaryTheManPageTheLicenceAndTheCompletion) {
    const std::string binary = Usr() + "/bin/twofold";
    EXPECT_EQ(package::VersionOf(binary), TWOFOLD_VERSION);
    const e2e::RunResult file = RunCommand({"file", "-b", binary}, "/");
    EXPECT_TRUE(Contains(file.out, "ELF 64-bit")) << file.out;
    EXPECT_TRUE(Contains(file.out, ", stripped")) << file.out;

    EXPECT_EQ(package::ManPageVersion(package::Gunzip(Usr() + "/share/man/man1/twofold.1.gz")),
              TWOFOLD_VERSION);
    EXPECT_TRUE(
        Contains(e2e::ReadBytes(Usr() + "/share/doc/twofold/LICENSE").value_or(""), "MIT License"));
    const std::string copyright =
        e2e::ReadBytes(Usr() + "/share/doc/twofold/copyright").value_or("");
    EXPECT_TRUE(Contains(copyright, "Copyright: 2026 the twofold developers\nLicense: Expat\n"))
        << copyright;
    // In a continued field, " ." stands for an empty line, so this checks the licence text's
    // paragraphs.
    EXPECT_TRUE(Contains(copyright, "\n .\n THE SOFTWARE IS PROVIDED \"AS IS\"")) << copyright;
    const std::string changelog = package::Gunzip(Usr() + "/share/doc/twofold/changelog.gz");
    // The first changelog entry must be the packaged version, so the changelog and the control
    // Version agree.
    EXPECT_EQ(changelog.rfind("twofold (" TWOFOLD_VERSION ") ", 0), 0u) << changelog;
    EXPECT_EQ(package::CompletionLoadedFrom(Usr() + "/share"),
              "complete -o default -F _twofold twofold\n");
}

// Without --strip: the release configuration strips on its own.
TEST_F(DebPackage, ReleaseTreeInstallsAStrippedBinary) {
    // A fresh prefix, apart from the unpacked package, so this tests the install step of the
    // release tree alone.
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
    // The example's merge must call the binary from the unpacked root, not one found on PATH.
    EXPECT_TRUE(Contains(RunCommand({"ninja", "-t", "commands"}, build).out,
                         Usr() + "/bin/twofold --quiet"));
    const e2e::RunResult ran = e2e::RunProgram(build + "/geometry_app", {}, dir.Path());
    EXPECT_EQ(ran.status, 0);
    EXPECT_TRUE(Contains(ran.out, "circle area 3.1416\n")) << ran.out;
}

}  // namespace
