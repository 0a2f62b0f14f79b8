// The bundled example must merge into a pair of files that compile, link and run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ToolRun.h"

namespace {

// Merges the geometry example, builds the result with g++ and checks the program's exact output,
// so any change to the merge shows up as a compile, link or output failure.
TEST(BundledExample, MergedFilesCompileLinkAndRun) {
    e2e::TempDir dir;
    const std::string example = std::string(TWOFOLD_SOURCE_DIR) + "/examples/geometry/";
    const e2e::RunResult merge = e2e::RunProgram(
        TWOFOLD_BINARY,
        {"-o", "geometry", "-i", example + "app/main.cpp", example + "core/vec2.cpp",
         example + "shapes/circle.cpp", example + "shapes/polygon.cpp"},
        dir.Path());
    // On failure the message includes the process description and the tool's stderr.
    ASSERT_TRUE(merge.exited && merge.status == 0) << merge.Describe() << merge.err;
    ASSERT_TRUE(e2e::Exists(dir.Join("geometry.h")));

    e2e::RunOptions compiling;
    // The compile runs with a timeout of 120000 ms instead of the default options.
    compiling.timeout = std::chrono::milliseconds(120000);
    // Only geometry.cpp is compiled, so the merged source must link into a program by itself, and
    // -Werror turns any warning in the merged code into a failure.
    const e2e::RunResult compile = e2e::RunProgram(
        "/usr/bin/g++", {"-std=c++17", "-Wall", "-Werror", "-o", "geometry", "geometry.cpp"},
        dir.Path(), compiling);
    ASSERT_TRUE(compile.exited && compile.status == 0) << compile.Describe() << compile.err;

    const e2e::RunResult program = e2e::RunProgram(dir.Join("geometry"), {}, dir.Path());
    ASSERT_TRUE(program.exited && program.status == 0) << program.Describe();
    // The comparison is exact, so line order, the four-decimal formatting and the trailing newline
    // all matter.
    EXPECT_EQ(program.out,
              "circle area 3.1416\n"
              "circle contains (0.5, 0.5): yes\n"
              "square area 4.0000, perimeter 8.0000\n");
}

}  // namespace

namespace {

// A code base whose includes all mean "this file needs that header" needs no option and
// gives no warning.
TEST(BundledExample, GetsNoSuggestionAndNoWarning) {
    e2e::TempDir dir;
    const std::string example = std::string(TWOFOLD_SOURCE_DIR) + "/examples/geometry/";
    const std::vector<std::string> inputs = {"-i", example + "app/main.cpp",
                                             example + "core/vec2.cpp",
                                             example + "shapes/circle.cpp",
                                             example + "shapes/polygon.cpp"};
    std::vector<std::string> suggest = {"--suggest"};
    suggest.insert(suggest.end(), inputs.begin(), inputs.end());
    const e2e::RunResult suggested = e2e::RunProgram(TWOFOLD_BINARY, suggest, dir.Path());
    EXPECT_TRUE(suggested.exited && suggested.status == 0) << suggested.Describe();
    // The expected suggestion is the word twofold followed by exactly the given inputs, so any
    // option the tool adds makes the test fail.
    std::string commandLine = "twofold";
    for (const std::string& input : inputs) {
        commandLine += " " + input;
    }
    EXPECT_EQ(suggested.out, commandLine + "\n");
    EXPECT_EQ(suggested.err, "");

    std::vector<std::string> warn = {"-q", "--list", "--warn-moved", "--warn-conditional"};
    warn.insert(warn.end(), inputs.begin(), inputs.end());
    const e2e::RunResult warned = e2e::RunProgram(TWOFOLD_BINARY, warn, dir.Path());
    EXPECT_TRUE(warned.exited && warned.status == 0) << warned.Describe();
    // Both warning options are on, so an empty stderr means neither kind of warning was printed.
    EXPECT_EQ(warned.err, "");
}

}  // namespace
