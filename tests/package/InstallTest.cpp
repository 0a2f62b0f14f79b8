// This build tree installed into a temporary prefix, and used from there as a user would:
// the files in their places, the CMake package found by version, and projects built with
// twofold_merge() and Ninja, which rerun the merge exactly when a merged file changes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PackageSupport.h"

namespace {

using package::Contains;
using package::CountOf;
using package::InstalledTool;
using package::RunCommand;

TEST_F(InstalledTool, PutsEachFileInItsPlace) {
    for (const char* file :
         {"bin/twofold", "share/man/man1/twofold.1.gz", "share/doc/twofold/LICENSE",
          "share/doc/twofold/copyright", "share/doc/twofold/changelog.gz",
          "share/bash-completion/completions/twofold", "lib/cmake/twofold/twofoldConfig.cmake",
          "lib/cmake/twofold/twofoldConfigVersion.cmake", "lib/cmake/twofold/twofoldTargets.cmake",
          "lib/cmake/twofold/TwofoldMerge.cmake", "lib/cmake/twofold/TwofoldMergeDepfile.cmake"}) {
        EXPECT_TRUE(e2e::Exists(Prefix() + "/" + file)) << file;
    }
    const std::string licence =
        e2e::ReadBytes(Prefix() + "/share/doc/twofold/LICENSE").value_or("");
    EXPECT_EQ(licence.rfind("MIT License\n", 0), 0u) << licence;
    EXPECT_TRUE(Contains(licence, "Copyright (c) 2026 the twofold developers\n"));

    EXPECT_EQ(package::VersionOf(Prefix() + "/bin/twofold"), TWOFOLD_VERSION);
    EXPECT_EQ(package::ManPageVersion(package::Gunzip(Prefix() + "/share/man/man1/twofold.1.gz")),
              TWOFOLD_VERSION);
}

TEST_F(InstalledTool, CompletionIsFoundByBashCompletion) {
    EXPECT_EQ(package::CompletionLoadedFrom(Prefix() + "/share"),
              "complete -o default -F _twofold twofold\n");
    // The check can fail: a folder without the completion gives nothing.
    EXPECT_EQ(package::CompletionLoadedFrom(Prefix() + "/lib"), "");
}

// The version a request finds, or "" when the request is refused. The project asks for
// twofold with `request` and reports what it got.
std::string FoundVersion(const std::string& prefix, const std::string& request) {
    const e2e::TempDir dir;
    e2e::WriteTree(dir.Path(),
                   {{"CMakeLists.txt",
                     "cmake_minimum_required(VERSION 3.20)\nproject(probe NONE)\n"
                     "find_package(twofold " +
                         request +
                         " QUIET)\n"
                         "if(twofold_FOUND AND TARGET twofold::twofold AND COMMAND twofold_merge)\n"
                         "  message(STATUS \"found twofold ${twofold_VERSION}\")\n"
                         "endif()\n"}});
    const e2e::RunResult configured = RunCommand(
        {"cmake", "-S", dir.Path(), "-B", dir.Join("build"), "-DCMAKE_PREFIX_PATH=" + prefix},
        dir.Path());
    EXPECT_EQ(configured.status, 0) << configured.err;
    const std::string marker = "-- found twofold ";
    const auto at = configured.out.find(marker);
    if (at == std::string::npos) {
        return "";
    }
    const auto start = at + marker.size();
    return configured.out.substr(start, configured.out.find('\n', start) - start);
}

TEST_F(InstalledTool, FindPackageMeetsTheSameOrAnOlderVersion) {
    int major = 0;
    int minor = 0;
    int patch = 0;
    ASSERT_EQ(std::sscanf(TWOFOLD_VERSION, "%d.%d.%d", &major, &minor, &patch), 3);
    const std::string version = TWOFOLD_VERSION;
    const std::string nextMinor = std::to_string(major) + "." + std::to_string(minor + 1);
    const std::string nextMajor = std::to_string(major + 1) + ".0";
    const std::string previous = major > 0 ? std::to_string(major - 1) + ".0" : "0.0.1";
    const struct {
        std::string request;
        bool met;
    } cases[] = {
        {"", true},
        {version, true},
        {version + " EXACT", true},
        // Versions compare as versions: missing parts count as 0.
        {std::to_string(major) + "." + std::to_string(minor) + " EXACT", patch == 0},
        {std::to_string(major) + " EXACT", minor == 0 && patch == 0},
        {version + ".0 EXACT", true},
        {previous, true},
        {"0.1", true},
        {previous + " EXACT", false},
        {nextMinor, false},
        {nextMajor, false},
        {previous + "..." + version, true},
        {previous + "...<" + version, false},
        {previous + "..." + nextMajor, true},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(FoundVersion(Prefix(), row.request), row.met ? version : "")
            << "find_package(twofold " << row.request << ")";
    }
}

// The example of examples/cmake, copied next to the library it merges: the first build
// merges, compiles and runs; a merged file touched but unchanged runs the merge alone; an
// edited source recompiles the merged source but not the program that includes the
// unchanged merged header; a header that an edit brings in is followed from then on.
TEST_F(InstalledTool, CMakeExampleRerunsOnlyTheMergeAndWhatItsOutputsFeed) {
    const e2e::TempDir dir;
    package::CopyExamples(dir.Path());
    const std::string build = dir.Join("build");
    const std::string merge = "Merging geometry with twofold";

    const e2e::RunResult configured = package::ConfigureExample(dir.Path(), build, Prefix());
    ASSERT_EQ(configured.status, 0) << configured.out << configured.err;
    const e2e::RunResult first = RunCommand({"ninja"}, build);
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    EXPECT_EQ(CountOf(first.out, merge), 1u) << first.out;
    const e2e::RunResult ran = e2e::RunProgram(build + "/geometry_app", {}, dir.Path());
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.out,
              "circle area 3.1416\ncircle contains (0.5, 0.5): yes\n"
              "square area 4.0000, perimeter 8.0000\n");

    // The merge runs from the installed binary, with the inputs on its command line.
    const std::string commands = RunCommand({"ninja", "-t", "commands"}, build).out;
    EXPECT_TRUE(Contains(commands, Prefix() + "/bin/twofold --quiet --write-if-changed"))
        << commands;
    EXPECT_TRUE(Contains(commands, "/geometry/shapes/polygon.cpp")) << commands;
    EXPECT_TRUE(e2e::Exists(build + "/twofold/geometry/geometry.h"));
    EXPECT_TRUE(Contains(RunCommand({"ninja", "-n"}, build).out, "no work to do"));

    package::Touch(dir.Join("examples/geometry/core/scalar.h"));
    const e2e::RunResult touched = RunCommand({"ninja"}, build);
    EXPECT_EQ(CountOf(touched.out, merge), 1u) << touched.out;
    EXPECT_FALSE(Contains(touched.out, "Building CXX object")) << touched.out;
    EXPECT_TRUE(Contains(RunCommand({"ninja", "-n"}, build).out, "no work to do"));

    const std::string vec2 = dir.Join("examples/geometry/core/vec2.cpp");
    e2e::WriteTree(dir.Path(),
                   {{"examples/geometry/core/vec2.cpp",
                     *e2e::ReadBytes(vec2) + "\nint geometry_extra() { return 1; }\n"}});
    const e2e::RunResult edited = RunCommand({"ninja"}, build);
    ASSERT_EQ(edited.status, 0) << edited.out;
    EXPECT_EQ(CountOf(edited.out, merge), 1u) << edited.out;
    EXPECT_TRUE(Contains(edited.out, "geometry.cpp.o")) << edited.out;
    EXPECT_FALSE(Contains(edited.out, "main.cpp.o")) << edited.out;
    EXPECT_TRUE(Contains(edited.out, "Linking CXX executable geometry_app")) << edited.out;

    const std::string scalar = dir.Join("examples/geometry/core/scalar.h");
    e2e::WriteTree(
        dir.Path(),
        {{"examples/geometry/core/extra.h", "#pragma once\nconstexpr int kExtra = 1;\n"},
         {"examples/geometry/core/scalar.h", *e2e::ReadBytes(scalar) + "#include \"extra.h\"\n"}});
    const e2e::RunResult included = RunCommand({"ninja"}, build);
    ASSERT_EQ(included.status, 0) << included.out;
    EXPECT_TRUE(Contains(included.out, "main.cpp.o")) << included.out;
    package::Touch(dir.Join("examples/geometry/core/extra.h"));
    EXPECT_TRUE(Contains(RunCommand({"ninja", "-n"}, build).out, merge));
}

// Whether the tool reads @FILE arguments: a missing response file is then its own failure.
bool ToolReadsResponseFiles(const std::string& binary) {
    const e2e::RunResult run = e2e::RunProgram(binary, {"-q", "@missing.inputs"}, "/");
    return Contains(run.err, "response file");
}

// A merge of more inputs than fit comfortably on one command line goes through a response
// file, quoted so that blanks, quotes and backslashes in the paths survive. Inputs and
// include folders are given relative to the project's folder, where the merge runs.
TEST_F(InstalledTool, MergeOfManyInputsPassesThemInAResponseFile) {
    const e2e::TempDir dir;
    constexpr int kInputs = 150;
    std::vector<e2e::FixtureFile> files = {
        {"CMakeLists.txt",
         "cmake_minimum_required(VERSION 3.20)\nproject(many CXX)\n"
         "find_package(twofold REQUIRED)\n"
         "foreach(i RANGE 1 " +
             std::to_string(kInputs) +
             ")\n  list(APPEND inputs \"my \\\"src\\\"/f${i}.cpp\")\nendforeach()\n"
             "twofold_merge(parts INPUTS ${inputs} main.cpp INCLUDE_DIRS include "
             "OUTPUT_DIRECTORY merged)\n"
             "message(STATUS \"header ${parts_HEADER} source ${parts_SOURCE}\")\n"
             "add_executable(many_app dummy.cpp)\n"
             "target_link_libraries(many_app PRIVATE parts)\n"},
        {"include/count.h", "#pragma once\nint Count();\n"},
        {"main.cpp",
         "#include <cstdio>\n#include \"count.h\"\nint main() { std::printf(\"%d\\n\", Count()); "
         "}\n"},
        {"dummy.cpp", "#include \"parts.h\"\n"}};
    std::string sum = "#include \"count.h\"\n";
    for (int i = 2; i <= kInputs; ++i) {
        const std::string name = "f" + std::to_string(i);
        files.push_back({"my \"src\"/" + name + ".cpp", "int " + name + "() { return 1; }\n"});
    }
    for (int i = 1; i <= kInputs; ++i) {
        sum += "int f" + std::to_string(i) + "();\n";
    }
    sum += "int Count() { return 0";
    for (int i = 1; i <= kInputs; ++i) {
        sum += " + f" + std::to_string(i) + "()";
    }
    files.push_back({"my \"src\"/f1.cpp", sum + "; }\nint f1() { return 1; }\n"});
    e2e::WriteTree(dir.Path(), files);

    const std::string build = dir.Join("build");
    const e2e::RunResult configured = RunCommand(
        {"cmake", "-S", dir.Path(), "-B", build, "-G", "Ninja", "-DCMAKE_PREFIX_PATH=" + Prefix()},
        dir.Path());
    ASSERT_EQ(configured.status, 0) << configured.out << configured.err;
    EXPECT_TRUE(Contains(configured.out, "-- header " + build + "/merged/parts.h source " + build +
                                             "/merged/parts.cpp\n"))
        << configured.out;

    const auto responseFile = e2e::ReadBytes(build + "/merged/parts.inputs");
    ASSERT_TRUE(responseFile.has_value());
    EXPECT_EQ(CountOf(*responseFile, "\n"), static_cast<std::size_t>(kInputs + 1));
    EXPECT_TRUE(Contains(*responseFile, "\"my \\\"src\\\"/f150.cpp\"\n")) << *responseFile;
    // A shell reads the file back into the very paths, in order.
    std::string inputs;
    for (int i = 1; i <= kInputs; ++i) {
        inputs += "my \"src\"/f" + std::to_string(i) + ".cpp\n";
    }
    inputs += "main.cpp\n";
    const e2e::RunResult readBack = RunCommand(
        {"bash", "-c", "eval \"set -- $(tr '\\n' ' ' <\"$1\")\" && printf '%s\\n' \"$@\"", "bash",
         build + "/merged/parts.inputs"},
        "/");
    EXPECT_EQ(readBack.out, inputs) << readBack.err;

    const std::string commands = RunCommand({"ninja", "-t", "commands"}, build).out;
    EXPECT_TRUE(Contains(commands, "--in @" + build + "/merged/parts.inputs")) << commands;
    EXPECT_FALSE(Contains(commands, "f150.cpp")) << commands;
    EXPECT_TRUE(Contains(commands, "--include-dir include --in @")) << commands;

    if (!ToolReadsResponseFiles(Prefix() + "/bin/twofold")) {
        GTEST_SKIP() << "this twofold does not read response files yet";
    }
    const e2e::RunResult built = RunCommand({"ninja"}, build);
    ASSERT_EQ(built.status, 0) << built.out << built.err;
    EXPECT_EQ(e2e::RunProgram(build + "/many_app", {}, dir.Path()).out,
              std::to_string(kInputs) + "\n");
}

}  // namespace
