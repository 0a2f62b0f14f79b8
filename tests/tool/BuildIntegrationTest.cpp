// The tool inside real builds: merged outputs compiled with g++ and its dependency file read
// by Ninja and by Make. The CMake example, which needs the installed package, is built by
// tests/package/InstallTest.cpp.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ToolRun.h"

namespace {

using e2e::Contains;
using e2e::CountOf;
using e2e::RunResult;
using e2e::TempDir;
using e2e::Touch;

// Runs a program found on the PATH (through env, since the runner does not search it).
RunResult RunTool(const std::vector<std::string>& args, const std::string& workDir,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(120000)) {
    e2e::RunOptions options;
    options.timeout = timeout;
    RunResult run = e2e::RunProgram("/usr/bin/env", args, workDir, options);
    EXPECT_TRUE(run.exited) << args.front() << ": " << run.Describe();
    return run;
}

RunResult RunTwofold(const std::vector<std::string>& args, const std::string& workDir) {
    RunResult run = e2e::RunProgram(TWOFOLD_BINARY, args, workDir);
    EXPECT_TRUE(run.exited) << run.Describe();
    return run;
}

TEST(LineDirectives, CompilerMessagesNameTheOriginalFileAndLine) {
    const TempDir dir;
    e2e::WriteTree(
        dir.Path(),
        {{"src/main.cpp",
          "#include \"util.h\"\n\nint main() {\n\n  return twice(1) + missing_in_main;\n}\n"},
         {"src/util.h",
          "#pragma once\n\n// Doubles.\ninline int twice(int x) { return x * "
          "missing_in_util; }\n"},
         {"build/.keep", ""}});

    const std::vector<std::string> merge = {"-q", "-o", "build/m", "-i", "src/main.cpp"};
    std::vector<std::string> withDirectives = merge;
    withDirectives.push_back("--line-directives");
    ASSERT_EQ(RunTwofold(withDirectives, dir.Path()).status, 0);
    const RunResult compiled =
        RunTool({"g++", "-std=c++17", "-fsyntax-only", "-I.", "build/m.cpp"}, dir.Path());
    EXPECT_NE(compiled.status, 0);
    EXPECT_TRUE(Contains(compiled.err, "src/util.h:4:")) << "the header's error is on its line 4:\n"
                                                         << compiled.err;
    EXPECT_TRUE(Contains(compiled.err, "src/main.cpp:5:"))
        << "the source's error is on its line 5:\n"
        << compiled.err;

    // Without the directives the same errors point into the merged files.
    ASSERT_EQ(RunTwofold(merge, dir.Path()).status, 0);
    const RunResult plain =
        RunTool({"g++", "-std=c++17", "-fsyntax-only", "-I.", "build/m.cpp"}, dir.Path());
    EXPECT_FALSE(Contains(plain.err, "src/util.h:")) << plain.err;
    EXPECT_TRUE(Contains(plain.err, "build/m.h:")) << plain.err;
}

// Two libraries in the usual include/ and src/ layout. Their headers include each other by
// names relative to the include folders, so they are found only through --include-dir; a
// header reached from both libraries must be merged once or the program does not compile.
TEST(IncludeDir, MultiFolderLibraryIsMergedCompiledAndRun) {
    const TempDir dir;
    e2e::WriteTree(
        dir.Path(),
        {{"units/include/units/length.h",
          "#pragma once\nnamespace units {\nstruct Metres { double value; };\n"
          "double ToFeet(Metres m);\n}\n"},
         {"units/src/length.cpp",
          "#include \"units/length.h\"\n#include \"detail/factors.h\"\n"
          "namespace units {\ndouble ToFeet(Metres m) { return m.value * kFeetPerMetre; }\n}\n"},
         {"units/src/detail/factors.h",
          "#pragma once\nnamespace units {\nconstexpr double kFeetPerMetre = 3.25;\n}\n"},
         {"shapes/include/shapes/square.h",
          "#pragma once\n#include \"units/length.h\"\nnamespace shapes {\n"
          "struct Square { units::Metres side; };\ndouble PerimeterFeet(const Square& s);\n}\n"},
         {"shapes/src/square.cpp",
          "#include \"shapes/square.h\"\nnamespace shapes {\n"
          "double PerimeterFeet(const Square& s) { return 4 * units::ToFeet(s.side); }\n}\n"},
         {"app/main.cpp",
          "#include <cstdio>\n#include \"units/length.h\"\n#include \"shapes/square.h\"\n"
          "int main() {\n  std::printf(\"%.2f\\n\", shapes::PerimeterFeet({{2.0}}));\n"
          "  return 0;\n}\n"},
         {"out/.keep", ""}});

    const RunResult merged =
        RunTwofold({"-q", "-I", "units/include", "shapes/include", "-o", "out/app", "-i",
                    "app/main.cpp", "units/src/length.cpp", "shapes/src/square.cpp"},
                   dir.Path());
    ASSERT_EQ(merged.status, 0);
    EXPECT_EQ(merged.err, "");

    const RunResult built =
        RunTool({"g++", "-std=c++17", "-Wall", "-I.", "-o", "out/app", "out/app.cpp"}, dir.Path());
    ASSERT_EQ(built.status, 0) << built.err;
    const RunResult ran = e2e::RunProgram(dir.Join("out/app"), {}, dir.Path());
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.out, "26.00\n");
}

// Ninja reads the dependency file with the escaping it expects: every loaded file, special
// characters and all, comes back under its real name, and touching one runs the merge again.
TEST(DepFile, NinjaReadsEveryMergedFileBackAndReRunsOnChange) {
    const TempDir dir;
    e2e::WriteTree(dir.Path(),
                   {{"main.cpp",
                     "#include \"my dir/a b.h\"\n#include \"x#1.h\"\n#include \"c$d.h\"\n"
                     "#include \"back\\ slash.h\"\n"},
                    {"my dir/a b.h", "int ab;\n"},
                    {"x#1.h", "int x1;\n"},
                    {"c$d.h", "int cd;\n"},
                    {"back\\ slash.h", "int bs;\n"},
                    {"build.ninja",
                     // restat lets an output left alone by --write-if-changed count as fresh.
                     std::string("rule merge\n  command = ") + TWOFOLD_BINARY +
                         " -q --write-if-changed --depfile merged.d -i main.cpp\n"
                         "  depfile = merged.d\n  deps = gcc\n  restat = 1\n"
                         "  description = MERGE\n"
                         "build merged.h merged.cpp: merge\n"}});

    const RunResult first = RunTool({"ninja"}, dir.Path());
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_TRUE(Contains(first.out, "MERGE")) << first.out;

    const RunResult deps = RunTool({"ninja", "-t", "deps", "merged.h"}, dir.Path());
    for (const char* path : {"main.cpp", "my dir/a b.h", "x#1.h", "c$d.h", "back\\ slash.h"}) {
        EXPECT_TRUE(Contains(deps.out, std::string("\n    ") + path + "\n")) << path << "\n"
                                                                             << deps.out;
    }

    EXPECT_TRUE(Contains(RunTool({"ninja", "-n"}, dir.Path()).out, "no work to do"));
    Touch(dir.Join("back\\ slash.h"));
    const RunResult again = RunTool({"ninja"}, dir.Path());
    EXPECT_TRUE(Contains(again.out, "MERGE")) << again.out;
    EXPECT_TRUE(Contains(RunTool({"ninja", "-n"}, dir.Path()).out, "no work to do"));
}

// The README's Make rule: one grouped rule makes both outputs, so make -j runs the merge once
// for the pair; the dependency file adds every merged file, and the build settles after a
// touch. With --strict a header that goes away fails the build and leaves the pair as it
// was, so putting the header back with its old time leaves a pair that still holds it.
TEST(DepFile, MakeGroupedRuleMergesOnceAndSettles) {
    const TempDir dir;
    const std::string merge = std::string(TWOFOLD_BINARY) +
                              " -q --strict --depfile build/lib.d -o build/lib -i src/main.cpp";
    e2e::WriteTree(dir.Path(),
                   {{"src/main.cpp", "#include \"util.h\"\nint main() { return Twice(0); }\n"},
                    {"src/util.h", "#pragma once\ninline int Twice(int x) { return 2 * x; }\n"},
                    {"Makefile",
                     "all: build/lib.h build/lib.cpp\n\n"
                     "build/lib.h build/lib.cpp &: src/main.cpp\n"
                     "\tmkdir -p build\n\t" +
                         merge + "\n-include build/lib.d\n"}});
    const auto make = [&] {
        const RunResult run = RunTool({"make", "-j2"}, dir.Path());
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        return run.out;
    };
    EXPECT_EQ(CountOf(make(), merge), 1u);
    EXPECT_TRUE(e2e::Exists(dir.Join("build/lib.cpp")));
    EXPECT_EQ(CountOf(make(), merge), 0u);
    Touch(dir.Join("src/util.h"));
    EXPECT_EQ(CountOf(make(), merge), 1u);
    EXPECT_EQ(CountOf(make(), merge), 0u);

    // A rename keeps the file's time, as moving a file away and back does.
    std::filesystem::rename(dir.Join("src/util.h"), dir.Join("util.h.away"));
    const RunResult gone = RunTool({"make", "-j2"}, dir.Path());
    EXPECT_NE(gone.status, 0) << gone.out;
    EXPECT_TRUE(Contains(gone.err, "Fail! Unable to open ifilestream! Path: src/util.h\n"))
        << gone.err;
    std::filesystem::rename(dir.Join("util.h.away"), dir.Join("src/util.h"));
    EXPECT_EQ(CountOf(make(), merge), 0u);
    EXPECT_TRUE(Contains(e2e::ReadBytes(dir.Join("build/lib.h")).value_or(""),
                         "inline int Twice(int x)"));
}

}  // namespace
