// twofold_merge() from the installed CMake package, in a small project of its own, under
// each generator a user picks: a build that settles, pairs that are the same bytes wherever
// the project and its build folder are, a missing file that fails the build with the tool's
// own lines, and the library type keywords.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/PackageSupport.h"

namespace {

using package::Contains;
using package::CountOf;
using package::RunCommand;

const std::string kMerge = "Merging lib with twofold";

// A library in the usual include/ and src/ layout, merged with its headers found through
// INCLUDE_DIRS, and a program on it. `mergeArguments` follows the name in twofold_merge().
std::vector<e2e::FixtureFile> Project(const std::string& mergeArguments) {
    return {{"CMakeLists.txt",
             "cmake_minimum_required(VERSION 3.20)\nproject(merged_lib CXX)\n"
             "set(CMAKE_CXX_STANDARD 17)\n"
             "find_package(twofold REQUIRED)\n"
             "twofold_merge(lib " +
                 mergeArguments +
                 ")\n"
                 "add_executable(app main.cpp)\n"
                 "target_link_libraries(app PRIVATE lib)\n"},
            {"main.cpp", "#include \"lib.h\"\nint main() { return Value(); }\n"},
            {"src/lib.cpp", "#include \"lib/api.h\"\nint Value() { return kValue; }\n"},
            {"include/lib/api.h", "#pragma once\n#include \"detail.h\"\nint Value();\n"},
            {"include/lib/detail.h", "#pragma once\nconstexpr int kValue = 0;\n"}};
}

const std::string kMergeArguments =
    "INPUTS src/lib.cpp INCLUDE_DIRS include OPTIONS --line-directives";

class MergeFunction : public package::InstalledTool,
                      public ::testing::WithParamInterface<std::string> {
protected:
    e2e::RunResult Configure(const std::string& source, const std::string& build) const {
        return RunCommand({"cmake", "-S", source, "-B", build, "-G", GetParam(),
                           "-DCMAKE_PREFIX_PATH=" + Prefix()},
                          source);
    }
};

// Both output streams of a build, where the tool's lines can be in either.
std::string Build(const std::string& build, int expectedStatus = 0) {
    const e2e::RunResult run = RunCommand({"cmake", "--build", build}, build);
    EXPECT_EQ(run.status, expectedStatus) << run.out << run.err;
    return run.out + run.err;
}

// A build that finds nothing to do runs no merge and compiles nothing.
void ExpectNothingDone(const std::string& build) {
    const std::string log = Build(build);
    EXPECT_FALSE(Contains(log, kMerge)) << log;
    EXPECT_FALSE(Contains(log, "Building CXX")) << log;
    EXPECT_FALSE(Contains(log, "Linking CXX")) << log;
}

// The header reached only through the dependency file: touched, it reruns the merge once and
// nothing else, and the build settles; edited, it reruns the merge and recompiles.
TEST_P(MergeFunction, UnchangedBuildDoesNothingAndATouchRerunsTheMergeOnce) {
    const e2e::TempDir dir;
    e2e::WriteTree(dir.Path(), Project(kMergeArguments));
    const std::string build = dir.Join("build");
    const e2e::RunResult configured = Configure(dir.Path(), build);
    ASSERT_EQ(configured.status, 0) << configured.out << configured.err;

    const std::string first = Build(build);
    EXPECT_EQ(CountOf(first, kMerge), 1u) << first;
    EXPECT_EQ(e2e::RunProgram(build + "/app", {}, dir.Path()).status, 0);
    ExpectNothingDone(build);

    package::Touch(dir.Join("include/lib/detail.h"));
    const std::string touched = Build(build);
    EXPECT_EQ(CountOf(touched, kMerge), 1u) << touched;
    EXPECT_FALSE(Contains(touched, "Building CXX")) << touched;
    ExpectNothingDone(build);
    ExpectNothingDone(build);

    e2e::WriteTree(dir.Path(),
                   {{"include/lib/detail.h", "#pragma once\nconstexpr int kValue = 7;\n"}});
    const std::string edited = Build(build);
    EXPECT_EQ(CountOf(edited, kMerge), 1u) << edited;
    EXPECT_TRUE(Contains(edited, "lib.cpp.o")) << edited;
    EXPECT_TRUE(Contains(edited, "main.cpp.o")) << edited;
    EXPECT_EQ(e2e::RunProgram(build + "/app", {}, dir.Path()).status, 7);
    ExpectNothingDone(build);
}

// A header that the code base includes for a while and then drops: the build merges once
// when it comes and once when it goes, then settles, though the header no longer exists.
// Further merges leave the Makefile generators' record of the merge's prerequisites as it
// was, where it would grow by the whole list with each one.
TEST_P(MergeFunction, HeaderThatLeavesTheCodeBaseMergesOnceAndTheBuildSettles) {
    const e2e::TempDir dir;
    e2e::WriteTree(dir.Path(), Project(kMergeArguments));
    const std::string build = dir.Join("build");
    const e2e::RunResult configured = Configure(dir.Path(), build);
    ASSERT_EQ(configured.status, 0) << configured.out << configured.err;
    Build(build);

    e2e::WriteTree(dir.Path(),
                   {{"src/lib.cpp",
                     "#include \"lib/api.h\"\n#include \"extra.h\"\n"
                     "int Value() { return kValue + kExtra; }\n"},
                    {"src/extra.h", "#pragma once\nconstexpr int kExtra = 3;\n"}});
    const std::string added = Build(build);
    EXPECT_EQ(CountOf(added, kMerge), 1u) << added;
    EXPECT_EQ(e2e::RunProgram(build + "/app", {}, dir.Path()).status, 3);
    ExpectNothingDone(build);

    // Only the source is written again: a changed CMakeLists.txt would configure afresh.
    e2e::WriteTree(dir.Path(), {Project(kMergeArguments)[2]});
    ASSERT_TRUE(std::filesystem::remove(dir.Join("src/extra.h")));
    const std::string removed = Build(build);
    EXPECT_EQ(CountOf(removed, kMerge), 1u) << removed;
    EXPECT_EQ(e2e::RunProgram(build + "/app", {}, dir.Path()).status, 0);
    ExpectNothingDone(build);
    ExpectNothingDone(build);

    const std::string record = build + "/CMakeFiles/lib.dir/compiler_depend.internal";
    const auto touchAndMerge = [&] {
        package::Touch(dir.Join("include/lib/detail.h"));
        const std::string touched = Build(build);
        EXPECT_EQ(CountOf(touched, kMerge), 1u) << touched;
        return e2e::ReadBytes(record);
    };
    const std::optional<std::string> once = touchAndMerge();
    const std::optional<std::string> twice = touchAndMerge();
    ExpectNothingDone(build);
    if (GetParam() == "Ninja") {
        return;
    }
    ASSERT_TRUE(once.has_value()) << record;
    EXPECT_EQ(CountOf(*once, "include/lib/detail.h\n"), 1u) << *once;
    EXPECT_FALSE(Contains(*once, "extra.h")) << *once;
    EXPECT_EQ(twice, once);
}

// A missing input, or a missing include, ends the merge with the tool's lines, fails the
// build and writes no pair; ALLOW_MISSING lets a missing include through, merged as empty.
TEST_P(MergeFunction, MissingFileFailsTheBuildWithTheToolsLines) {
    const struct {
        std::string name;
        std::string arguments;
        std::string lib;
        std::string lines;  // "" when the build succeeds
    } cases[] = {
        {"missing input", "INPUTS src/lib.cpp src/gone.cpp INCLUDE_DIRS include", "",
         "Fail! Unable to open ifilestream! Path: src/gone.cpp\n"
         "Fail! Reason: No such file or directory\n"},
        {"missing include", kMergeArguments,
         "#include \"lib/api.h\"\n#include \"optional.h\"\nint Value() { return kValue; }\n",
         "Fail! Unable to open ifilestream! Path: src/optional.h\n"
         "Fail! Reason: No such file or directory\n"},
        {"missing include allowed", kMergeArguments + " ALLOW_MISSING",
         "#include \"lib/api.h\"\n#include \"optional.h\"\nint Value() { return kValue; }\n",
         ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const e2e::TempDir dir;
        e2e::WriteTree(dir.Path(), Project(row.arguments));
        if (!row.lib.empty()) {
            e2e::WriteTree(dir.Path(), {{"src/lib.cpp", row.lib}});
        }
        const std::string build = dir.Join("build");
        const e2e::RunResult configured = Configure(dir.Path(), build);
        ASSERT_EQ(configured.status, 0) << configured.out << configured.err;
        const e2e::RunResult built = RunCommand({"cmake", "--build", build}, build);
        const std::string log = built.out + built.err;
        if (row.lines.empty()) {
            EXPECT_EQ(built.status, 0) << log;
            EXPECT_TRUE(e2e::Exists(build + "/twofold/lib/lib.h"));
        } else {
            EXPECT_NE(built.status, 0) << log;
            EXPECT_TRUE(Contains(log, row.lines)) << log;
            EXPECT_FALSE(e2e::Exists(build + "/twofold/lib/lib.h"));
            EXPECT_FALSE(e2e::Exists(build + "/twofold/lib/lib.cpp"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Generators, MergeFunction,
                         ::testing::Values("Ninja", "Unix Makefiles"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param == "Ninja" ? "Ninja" : "Makefiles";
                         });

using MergedPair = package::InstalledTool;

// Two checkouts at different paths, each built in a folder inside it and one far outside,
// under both generators: four builds, one pair. Its banners and #line directives name the
// files relative to the project's folder.
TEST_F(MergedPair, IsTheSameBytesInEveryCheckoutAndBuildFolder) {
    const e2e::TempDir dir;
    const struct {
        std::string source;
        std::string build;
        std::string generator;
    } builds[] = {
        {"one/lib", "one/lib/build", "Ninja"},
        {"one/lib", "out/a/b/c", "Unix Makefiles"},
        {"second place/deeper/lib", "second place/deeper/lib/build", "Unix Makefiles"},
        {"second place/deeper/lib", "elsewhere", "Ninja"},
    };
    std::vector<std::string> headers;
    std::vector<std::string> sources;
    for (const auto& row : builds) {
        SCOPED_TRACE(row.build);
        const std::string source = dir.Join(row.source);
        const std::string build = dir.Join(row.build);
        e2e::WriteTree(source, Project(kMergeArguments));
        const e2e::RunResult configured =
            RunCommand({"cmake", "-S", source, "-B", build, "-G", row.generator,
                        "-DCMAKE_PREFIX_PATH=" + Prefix()},
                       source);
        ASSERT_EQ(configured.status, 0) << configured.out << configured.err;
        Build(build);
        headers.push_back(e2e::ReadBytes(build + "/twofold/lib/lib.h").value_or(""));
        sources.push_back(e2e::ReadBytes(build + "/twofold/lib/lib.cpp").value_or(""));
    }
    EXPECT_TRUE(Contains(headers[0], "/*** include/lib/detail.h ***/\n")) << headers[0];
    EXPECT_TRUE(Contains(headers[0], "#line 2 \"include/lib/detail.h\"\n")) << headers[0];
    EXPECT_TRUE(Contains(sources[0], "#include \"lib.h\"\n")) << sources[0];
    EXPECT_TRUE(Contains(sources[0], "#line 2 \"src/lib.cpp\"\n")) << sources[0];
    for (std::size_t i = 1; i < headers.size(); ++i) {
        EXPECT_EQ(headers[i], headers[0]) << builds[i].build;
        EXPECT_EQ(sources[i], sources[0]) << builds[i].build;
    }
}

using MergeLibraryType = package::InstalledTool;

// Each keyword gives its kind of target; NO_LIBRARY gives a target that only merges, whose
// pair a program of the project compiles itself.
TEST_F(MergeLibraryType, KeywordsGiveTheirTargetTypes) {
    const e2e::TempDir dir;
    std::string lists =
        "cmake_minimum_required(VERSION 3.20)\nproject(types CXX)\n"
        "set(CMAKE_CXX_STANDARD 17)\nfind_package(twofold REQUIRED)\n";
    const struct {
        std::string keyword;
        std::string type;
    } cases[] = {{"", "STATIC_LIBRARY"},
                 {"STATIC", "STATIC_LIBRARY"},
                 {"SHARED", "SHARED_LIBRARY"},
                 {"OBJECT", "OBJECT_LIBRARY"},
                 {"NO_LIBRARY", "UTILITY"}};
    std::string expected;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string name = "lib" + std::to_string(i);
        lists += "twofold_merge(" + name + " INPUTS src/lib.cpp INCLUDE_DIRS include " +
                 cases[i].keyword + ")\nget_target_property(type " + name +
                 " TYPE)\nmessage(STATUS \"" + name + " ${type}\")\n";
        expected += "-- " + name + " " + cases[i].type + "\n";
    }
    lists +=
        "add_executable(app main.cpp ${lib4_SOURCE})\n"
        "target_include_directories(app PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/twofold/lib4)\n"
        "add_dependencies(app lib4)\n"
        "add_executable(shared_app shared_main.cpp)\n"
        "target_link_libraries(shared_app PRIVATE lib2)\n";
    std::vector<e2e::FixtureFile> files = Project("");
    files.front() = {"CMakeLists.txt", lists};
    files[1] = {"main.cpp", "#include \"lib4.h\"\nint main() { return Value(); }\n"};
    files.push_back({"shared_main.cpp", "#include \"lib2.h\"\nint main() { return Value(); }\n"});
    e2e::WriteTree(dir.Path(), files);

    const std::string build = dir.Join("build");
    const e2e::RunResult configured =
        RunCommand({"cmake", "-S", dir.Path(), "-B", build, "-G", "Ninja",
                    "-DCMAKE_PREFIX_PATH=" + Prefix()},
                   dir.Path());
    ASSERT_EQ(configured.status, 0) << configured.out << configured.err;
    EXPECT_TRUE(Contains(configured.out, expected)) << configured.out;
    const std::string log = Build(build);
    EXPECT_EQ(CountOf(log, "Merging lib"), 5u) << log;
    EXPECT_EQ(e2e::RunProgram(build + "/app", {}, dir.Path()).status, 0);
    EXPECT_EQ(e2e::RunProgram(build + "/shared_app", {}, dir.Path()).status, 0);

    e2e::WriteTree(dir.Path(),
                   {{"CMakeLists.txt",
                     "cmake_minimum_required(VERSION 3.20)\nproject(types CXX)\n"
                     "find_package(twofold REQUIRED)\n"
                     "twofold_merge(lib INPUTS src/lib.cpp STATIC SHARED)\n"}});
    const e2e::RunResult twoTypes =
        RunCommand({"cmake", "-S", dir.Path(), "-B", dir.Join("build2"), "-G", "Ninja",
                    "-DCMAKE_PREFIX_PATH=" + Prefix()},
                   dir.Path());
    EXPECT_NE(twoTypes.status, 0);
    EXPECT_TRUE(Contains(twoTypes.err, "twofold_merge(lib): give at most one of STATIC, SHARED"))
        << twoTypes.err;
}

}  // namespace
