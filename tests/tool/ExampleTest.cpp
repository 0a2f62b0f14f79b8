// The bundled example must merge into a pair of files that compile, link and run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ToolRun.h"

namespace {

TEST(BundledExample, MergedFilesCompileLinkAndRun) {
    e2e::TempDir dir;
    const std::string example = std::string(TWOFOLD_SOURCE_DIR) + "/examples/geometry/";
    const e2e::RunResult merge = e2e::RunProgram(
        TWOFOLD_BINARY,
        {"-o", "geometry", "-i", example + "app/main.cpp", example + "core/vec2.cpp",
         example + "shapes/circle.cpp", example + "shapes/polygon.cpp"},
        dir.Path());
    ASSERT_TRUE(merge.exited && merge.status == 0) << merge.Describe() << merge.err;
    ASSERT_TRUE(e2e::Exists(dir.Join("geometry.h")));

    const e2e::RunResult compile = e2e::RunProgram(
        "/usr/bin/g++", {"-std=c++17", "-Wall", "-Werror", "-o", "geometry", "geometry.cpp"},
        dir.Path(), {std::nullopt, std::chrono::milliseconds(120000)});
    ASSERT_TRUE(compile.exited && compile.status == 0) << compile.Describe() << compile.err;

    const e2e::RunResult program = e2e::RunProgram(dir.Join("geometry"), {}, dir.Path());
    ASSERT_TRUE(program.exited && program.status == 0) << program.Describe();
    EXPECT_EQ(program.out,
              "circle area 3.1416\n"
              "circle contains (0.5, 0.5): yes\n"
              "square area 4.0000, perimeter 8.0000\n");
}

}  // namespace
