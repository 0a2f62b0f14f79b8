// Hostile inputs and environments: every run must end with the merged files and status 0, or
// with a clear failure line and its status; never with a crash, a hang or a silent truncation.
//
// FaultHeavyTest holds the cases that build very large or very deep trees; the valgrind pass of
// the continuous integration leaves them out.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/ConsoleLines.h"
#include "support/ToolCase.h"
#include "support/ToolRun.h"

namespace {

using e2e::CannotRead;
using e2e::ExtensionLines;
using e2e::FixtureFile;
using e2e::Loaded;
using e2e::MergeLines;
using e2e::Reading;
using e2e::ToolCase;
using e2e::UnknownExtension;

// Builds one file's block as the tests expect it in a merged output: a newline, a banner line
// holding the path, an empty line, then the content byte for byte. With empty content only the
// three banner lines remain, which is how an unreadable or unopenable include shows up.
std::string HeaderBlock(const std::string& path, const std::string& content) {
    return "\n/*** " + path + " ***/\n\n" + content;
}

// A source block is a header block plus one more newline after the content. So "int a;\n" ends its
// block with two newlines.
std::string SourceBlock(const std::string& path, const std::string& content) {
    return HeaderBlock(path, content) + "\n";
}

// The merged source begins by including its header by file name only. The cases below pass the
// name -o implies: "lib.h" for both "sub/../lib" and "../out/lib", "...h" for "..", and "out
// put.h" for "out put".
std::string MergedSource(const std::string& blocks, const std::string& header = "merged.h") {
    return "#include \"" + header + "\"\n" + blocks;
}

std::string MergedHeader(const std::string& blocks) {
    return "#pragma once\n" + blocks;
}

// A run that ends by a crash, an abort or a hang fails here, with everything it printed.
::testing::AssertionResult EndedNormally(const e2e::RunResult& run) {
    if (run.exited) {
        return ::testing::AssertionSuccess();
    }
    // Each stream is cut to 2000 bytes, so a failing mebibyte or hundred-mebibyte run cannot flood
    // the test log.
    return ::testing::AssertionFailure()
           << run.Describe() << "\nstdout (first 2000 bytes):\n"
           << run.out.substr(0, 2000) << "\nstderr (first 2000 bytes):\n"
           << run.err.substr(0, 2000);
}

// Compares large texts without printing them: the size, then the first differing byte.
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) {
        return ::testing::AssertionSuccess();
    }
    // The four-iterator std::mismatch stops at the end of the shorter text, so when one text is a
    // prefix of the other the offset equals the shorter size. substr at that offset then yields an
    // empty string rather than throwing. For example, "abc" against "abd" reports offset 2,
    // printing "c" and "d".
    const auto at =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first;
    const std::size_t offset = static_cast<std::size_t>(at - actual.begin());
    return ::testing::AssertionFailure()
           << "sizes " << actual.size() << " and " << expected.size()
           << ", first difference at byte " << offset << ": actual "
           << ::testing::PrintToString(actual.substr(offset, 40)) << ", expected "
           << ::testing::PrintToString(expected.substr(offset, 40));
}

// Writes in binary mode so no newline translation touches NUL or odd bytes, and truncates any
// earlier content. Closing before the check makes a failed final flush count. Because ASSERT_TRUE
// sits in a void helper, a failure returns only from this helper and the calling test goes on.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    stream.close();
    ASSERT_TRUE(stream) << "cannot write " << path;
}

// When ReadBytes gives no value the result is the empty string, so comparing an absent output
// against expected text fails like a zero-byte file rather than throwing.
std::string ReadOrEmpty(const std::string& path) {
    return e2e::ReadBytes(path).value_or(std::string());
}

// Each parameter is a ToolCase carrying a fixture tree, arguments and the expected output, status
// and files. The single Run test hands it with the built binary to e2e::RunAndCheck.
class FaultTest : public ::testing::TestWithParam<ToolCase> {};

TEST_P(FaultTest, Run) {
    e2e::RunAndCheck(TWOFOLD_BINARY, GetParam());
}

// Folders where files are expected.
std::vector<ToolCase> FolderCases() {
    // In the first case the trailing slash of "dir.h/" is not in the Reading line, and a.cpp,
    // named after the folder, is still loaded before the run ends with 255. In the second case the
    // folder is reached through an include, which is only a complaint: both outputs are still
    // written, with sub.h as an empty block.
    return {
        ToolCase("a folder named as input is reported unreadable and ends the run")
            .Given({{"dir.h/inside.h", "int inside;\n"}, {"a.cpp", "int a;\n"}})
            .Run({"-i", "dir.h/", "a.cpp"})
            .Prints(ExtensionLines() + Reading("dir.h") + Loaded("a.cpp"))
            .Complains(CannotRead("dir.h"))
            .Exits(255)
            .WritesNothing(),

        ToolCase("a folder reached by an include is reported unreadable and merged empty")
            .Given({{"main.cpp", "#include \"sub.h\"\nint main() {}\n"}, {"sub.h/x.h", "int x;\n"}})
            .Run({"-i", "main.cpp"})
            .Prints(ExtensionLines() + Loaded("main.cpp") + Reading("sub.h") + MergeLines())
            .Complains(CannotRead("sub.h") + e2e::IncludedFrom("main.cpp", 1))
            .Writes({{"merged.h", MergedHeader(HeaderBlock("sub.h", ""))},
                     {"merged.cpp", MergedSource(SourceBlock("main.cpp", "int main() {}\n"))}}),

        // "." names the working folder, whose name has no extension.
        ToolCase("the working folder as input has no extension")
            .Run({"-i", "."})
            .Prints(ExtensionLines() + Reading("{tmp}"))
            .Complains(UnknownExtension("{tmp}"))
            .Exits(255)
            .WritesNothing(),
    };
}

// Outputs that cannot be placed where --out says.
std::vector<ToolCase> OutputPlaceCases() {
    // Most cases below need only this one-line source, so it is shared.
    const std::vector<FixtureFile> oneSource = {{"a.cpp", "int a;\n"}};
    // Most failures of -o are expected before any loading, so stdout stays empty. The exceptions
    // are --list, which writes no pair, a folder named out.h, which fails only when the header is
    // opened after compiling, and the depfile, which is opened only after both outputs exist. For
    // "..", appending ".h" gives the file "...h".
    return {
        // The folder is looked at before anything is loaded: the same lines, and nothing on
        // standard output.
        ToolCase("out into a folder chain that does not exist fails before loading")
            .Given(oneSource)
            .Run({"-o", "no/such/folder/lib", "-i", "a.cpp"})
            .Prints("")
            .Complains("Fail! Unable to open ofilestream for no/such/folder/lib.h\nFail! Reason: "
                       "No such file or directory\n")
            .Exits(255)
            .MustNotCreate({"no"}),

        ToolCase("out into a folder that is a file fails before loading")
            .Given(oneSource)
            .Run({"-o", "a.cpp/lib", "-i", "a.cpp"})
            .Prints("")
            .Complains("Fail! Unable to open ofilestream for a.cpp/lib.h\nFail! Reason: "
                       "Not a directory\n")
            .Exits(255),

        ToolCase("out into a folder reached through a dangling link fails before loading")
            .Given(oneSource)
            .Symlink("gone", "nowhere")
            .Run({"-o", "gone/lib", "-i", "a.cpp"})
            .Prints("")
            .Complains("Fail! Unable to open ofilestream for gone/lib.h\nFail! Reason: "
                       "No such file or directory\n")
            .Exits(255)
            .MustNotCreate({"nowhere"}),

        // A listing writes no pair, so where it would go does not matter.
        ToolCase("out into a missing folder still lists")
            .Given(oneSource)
            .Run({"--list", "-o", "no/lib", "-i", "a.cpp"})
            .Prints("Source files in load order:\na.cpp\nHeader files in merge order:\n")
            .MustNotCreate({"no"}),

        ToolCase("out naming a folder cannot be opened for writing")
            .Given({{"a.cpp", "int a;\n"}, {"out.h/keep", ""}})
            .Run({"-o", "out", "-i", "a.cpp"})
            .Prints(ExtensionLines() + Loaded("a.cpp") +
                    "Compiling header file...\nCompiling source file...\n"
                    "Writing file: out.h\n")
            .Complains("Fail! Unable to open ofilestream for out.h\nFail! Reason: Is a directory\n")
            .Exits(255)
            .MustNotCreate({"out.cpp"}),

        ToolCase("a depfile in a missing folder fails after both outputs")
            .Given(oneSource)
            .Run({"-i", "a.cpp", "--depfile", "deps/a.d"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + MergeLines() + "Writing file: deps/a.d\n")
            .Complains("Fail! Unable to write dependency file deps/a.d\nFail! Reason: No such file "
                       "or directory\n")
            .Exits(255)
            .Writes({{"merged.cpp", MergedSource(SourceBlock("a.cpp", "int a;\n"))}})
            .MustNotCreate({"deps"}),

        // The name is not a path to the tool: the system resolves "sub/.." when it opens it.
        ToolCase("out climbing out of an existing folder writes beside it")
            .Given({{"a.cpp", "int a;\n"}, {"sub/keep", ""}})
            .Run({"-o", "sub/../lib", "-i", "a.cpp"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + MergeLines("sub/../lib"))
            .Writes({{"lib.h", e2e::kEmptyHeader},
                     {"lib.cpp", MergedSource(SourceBlock("a.cpp", "int a;\n"), "lib.h")}}),

        ToolCase("out climbing out of a missing folder writes nothing")
            .Given(oneSource)
            .Run({"-o", "gone/../lib", "-i", "a.cpp"})
            .Prints("")
            .Complains("Fail! Unable to open ofilestream for gone/../lib.h\nFail! Reason: No such "
                       "file or directory\n")
            .Exits(255)
            .MustNotCreate({"lib.h", "lib.cpp", "gone"}),

        ToolCase("out of two dots makes files named by three dots")
            .Given(oneSource)
            .Run({"-o", "..", "-i", "a.cpp"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + MergeLines(".."))
            .Writes({{"...h", e2e::kEmptyHeader},
                     {"...cpp", MergedSource(SourceBlock("a.cpp", "int a;\n"), "...h")}}),
    };
}

// Bytes and names that text tools often trip over.
std::vector<ToolCase> OddByteCases() {
    const std::string nulText = std::string("int a;\0 int b;\n", 15) + std::string("\0\n", 2) +
                                std::string("\t\0\n", 3) + std::string("\0#pragma once\n", 14) +
                                std::string("#include \"b.h\"\0 junk\n", 21) + "int c;\n";
    const std::string nulKept = std::string("int a;\0 int b;\n", 15) + std::string("\0\n", 2) +
                                std::string("\t\0\n", 3) + "int c;\n";
    // A folder name whose bytes are not valid UTF-8, used both in the include text and on disk.
    const std::string oddFolder = "\xff\xfe dir";
    return {
        ToolCase("NUL bytes pass through and never end a line")
            .Given({{"a.cpp", nulText}, {"b.h", "int from_b;\n"}})
            .Run({"-i", "a.cpp"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + Loaded("b.h") + MergeLines())
            .Writes({{"merged.h", MergedHeader(HeaderBlock("b.h", "int from_b;\n"))},
                     {"merged.cpp", MergedSource(SourceBlock("a.cpp", nulKept))}}),

        ToolCase("names with spaces, backslashes and bytes that are not UTF-8 are kept")
            .Given({{"main.cpp", "#include \"my file.h\"\n#include \"back\\slash.h\"\n#include \"" +
                                     oddFolder + "/\xe9t\xe9.h\"\nint main() {}\n"},
                    {"my file.h", "int space;\n"},
                    {"back\\slash.h", "int backslash;\n"},
                    {oddFolder + "/\xe9t\xe9.h", "int latin1;\n"}})
            .Run({"-i", "main.cpp", "-o", "out put"})
            .Prints(ExtensionLines() + Loaded("main.cpp") + Loaded("my file.h") +
                    Loaded("back\\slash.h") + Loaded(oddFolder + "/\xe9t\xe9.h") +
                    MergeLines("out put"))
            .Writes({{"out put.h",
                      MergedHeader(HeaderBlock("my file.h", "int space;\n") +
                                   HeaderBlock("back\\slash.h", "int backslash;\n") +
                                   HeaderBlock(oddFolder + "/\xe9t\xe9.h", "int latin1;\n"))},
                     {"out put.cpp",
                      MergedSource(SourceBlock("main.cpp", "int main() {}\n"), "out put.h")}}),

        // A quoted include ends at its second quote, so such a file can only be named directly.
        ToolCase("a name with a double quote is kept when given as input")
            .Given({{"q\"uote.h", "int quote;\n"}})
            .Run({"-i", "q\"uote.h"})
            .Prints(ExtensionLines() + Loaded("q\"uote.h") + MergeLines())
            .Writes({{"merged.h", MergedHeader(HeaderBlock("q\"uote.h", "int quote;\n"))}}),

        ToolCase("an include of a quoted name stops at its second quote")
            .Given({{"main.cpp", "#include \"q\"uote.h\"\nint main() {}\n"},
                    {"q\"uote.h", "int quote;\n"}})
            .Run({"-i", "main.cpp"})
            .Prints(ExtensionLines() + Loaded("main.cpp") + Reading("q"))
            .Complains(UnknownExtension("q"))
            .Exits(255)
            .WritesNothing(),
    };
}

// Lines of a mebibyte each: a long line of code, a long blank line, a long line holding
// "#pragma once" at its end, a continued line, and an include of a name too long to open.
TEST(FaultLongLinesTest, MebibyteLinesAreHandledWhole) {
    const std::string mebi(1 << 20, 'x');
    // A name over a mebibyte long, far past what the system accepts, so opening it fails with
    // "File name too long" rather than "not found".
    const std::string longName = std::string(1 << 20, 'n') + ".h";
    const std::string code = "int a = sizeof(\"" + mebi + "\");";
    const std::string comment = "// " + mebi + " #pragma once";
    const std::string continued = "#define LONG " + mebi + " \\";
    const std::string text = code + "\n" + std::string(1 << 20, ' ') + "\n" + comment + "\n" +
                             continued + "\n\n#include \"" + longName + "\"\n" + code;

    const e2e::TempDir dir;
    WriteFile(dir.Join("a.cpp"), text);
    // The run's working folder is the temporary one, so the file names in the console lines and in
    // the outputs stay relative.
    const e2e::RunResult run = e2e::RunProgram(TWOFOLD_BINARY, {"-i", "a.cpp"}, dir.Path());

    // ASSERT rather than EXPECT, so a crashed or hung run stops before any output is compared.
    ASSERT_TRUE(EndedNormally(run));
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(
        SameBytes(run.out, ExtensionLines() + Loaded("a.cpp") + Reading(longName) + MergeLines()));
    EXPECT_TRUE(SameBytes(run.err, e2e::CannotOpen(longName, "File name too long") +
                                       e2e::IncludedFrom("a.cpp", 6)));
    EXPECT_TRUE(
        SameBytes(ReadOrEmpty(dir.Join("merged.h")), MergedHeader(HeaderBlock(longName, ""))));
    EXPECT_TRUE(SameBytes(
        ReadOrEmpty(dir.Join("merged.cpp")),
        MergedSource(SourceBlock("a.cpp", code + "\n" + continued + "\n\n" + code + "\n"))));
}

// The header of this tree is about a mebibyte, the source a few bytes.
std::vector<FixtureFile> BigHeaderTree() {
    // A header of 1 MiB plus a newline, far past the 64 KiB limit set in the next test, beside a
    // seven-byte source.
    return {{"big.h", std::string(1 << 20, 'h') + "\n"}, {"a.cpp", "int a;\n"}};
}

TEST(FaultFileSizeLimitTest, HeaderPastTheLimitFailsAndNoSourceIsWritten) {
    const e2e::TempDir dir;
    e2e::WriteTree(dir.Path(), BigHeaderTree());
    e2e::RunOptions limited;
    // The header is written first and fails partway with "File too large". The source is therefore
    // never opened, and stdout ends at "Writing file: merged.h".
    limited.fileSizeLimit = 64 * 1024;
    const e2e::RunResult run =
        e2e::RunProgram(TWOFOLD_BINARY, {"-i", "big.h", "a.cpp"}, dir.Path(), limited);

    ASSERT_TRUE(EndedNormally(run));
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.out, ExtensionLines() + Loaded("big.h") + Loaded("a.cpp") +
                           "Compiling header file...\nCompiling source file...\n"
                           "Writing file: merged.h\n");
    EXPECT_EQ(run.err,
              "Fail! Unable to write ofilestream for merged.h\nFail! Reason: File too large\n");
    EXPECT_FALSE(e2e::Exists(dir.Join("merged.cpp")));
    // The cut-off header is removed, so no build takes it for an up-to-date output.
    EXPECT_FALSE(e2e::Exists(dir.Join("merged.h")));
}

TEST(FaultFileSizeLimitTest, SourcePastTheLimitLeavesTheOldPairAsItWas) {
    const e2e::TempDir dir;
    e2e::WriteTree(dir.Path(), {{"a.h", "int a;\n"},
                                {"big.cpp", std::string(100000, 's') + "\n"},
                                {"merged.h", "old header\n"},
                                {"merged.cpp", "old source\n"}});
    const std::string header = MergedHeader(HeaderBlock("a.h", "int a;\n"));
    e2e::RunOptions limited;
    // The limit is exactly the new header's size, so the header fits and only the source, over
    // 100000 bytes, goes past it. That isolates the failure to the second output of the pair.
    limited.fileSizeLimit = header.size();
    const e2e::RunResult run =
        e2e::RunProgram(TWOFOLD_BINARY, {"-i", "a.h", "big.cpp"}, dir.Path(), limited);

    ASSERT_TRUE(EndedNormally(run));
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.out, ExtensionLines() + Loaded("a.h") + Loaded("big.cpp") + MergeLines());
    EXPECT_EQ(run.err,
              "Fail! Unable to write ofilestream for merged.cpp\nFail! Reason: File too large\n");
    // The complete new header is not put beside the old source, and no temporary stays.
    EXPECT_EQ(ReadOrEmpty(dir.Join("merged.h")), "old header\n");
    EXPECT_EQ(ReadOrEmpty(dir.Join("merged.cpp")), "old source\n");
    // The listing has exactly the four files the tree began with, so no temporary or partly
    // written output is left beside them.
    EXPECT_EQ(e2e::ListFolder(dir.Path()),
              (std::vector<std::string>{"a.h", "big.cpp", "merged.cpp", "merged.h"}));
}

TEST(FaultFileSizeLimitTest, DepfilePastTheLimitFails) {
    const e2e::TempDir dir;
    // A 204-character name. The merged source is 20 bytes of include line plus 6 + 204 + 7 + 7 + 1
    // bytes of block, 245 in all, and fits under the 300-byte limit. The test expects the depfile,
    // which is written after the pair, to go past that limit.
    const std::string longName = std::string(200, 'd') + ".cpp";
    e2e::WriteTree(dir.Path(), {{longName, "int d;\n"}});
    e2e::RunOptions limited;
    limited.fileSizeLimit = 300;
    const e2e::RunResult run = e2e::RunProgram(
        TWOFOLD_BINARY, {"-i", longName, "--depfile", "merged.d"}, dir.Path(), limited);

    ASSERT_TRUE(EndedNormally(run));
    EXPECT_EQ(run.status, 255);
    EXPECT_EQ(run.out,
              ExtensionLines() + Loaded(longName) + MergeLines() + "Writing file: merged.d\n");
    EXPECT_EQ(run.err,
              "Fail! Unable to write dependency file merged.d\nFail! Reason: File too large\n");
    EXPECT_FALSE(e2e::Exists(dir.Join("merged.d")));
}

// Runs in a folder below the temporary one, so that ".." still lands inside it.
TEST(FaultOutPathTest, OutClimbingAboveTheWorkingFolderWritesThere) {
    // The tool runs in work/, so "../out/lib" resolves to the out folder created beside it. The
    // merged source still includes plain "lib.h".
    const e2e::TempDir dir;
    e2e::WriteTree(dir.Path(), {{"work/a.cpp", "int a;\n"}, {"out/keep", ""}});
    const e2e::RunResult run =
        e2e::RunProgram(TWOFOLD_BINARY, {"-i", "a.cpp", "-o", "../out/lib"}, dir.Join("work"));

    ASSERT_TRUE(EndedNormally(run));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, ExtensionLines() + Loaded("a.cpp") + MergeLines("../out/lib"));
    EXPECT_EQ(ReadOrEmpty(dir.Join("out/lib.h")), e2e::kEmptyHeader);
    EXPECT_EQ(ReadOrEmpty(dir.Join("out/lib.cpp")),
              MergedSource(SourceBlock("a.cpp", "int a;\n"), "lib.h"));
}

// A file name cannot hold a NUL byte, so an include text that does names no file; the name
// must not be cut at the NUL and open another file (b.h here).
TEST(FaultNulNameTest, IncludeNameWithNulNamesNoFile) {
    const e2e::TempDir dir;
    // Eight bytes: "b.h", a NUL, then ".cpp". The part after the NUL makes the include a source,
    // so its empty block is appended to merged.cpp after a.cpp's, and b.h is never read.
    const std::string name("b.h\0.cpp", 8);
    e2e::WriteTree(dir.Path(),
                   {{"a.cpp", "#include \"" + name + "\"\nint a;\n"}, {"b.h", "int from_b_h;\n"}});
    const e2e::RunResult run = e2e::RunProgram(TWOFOLD_BINARY, {"-i", "a.cpp"}, dir.Path());

    ASSERT_TRUE(EndedNormally(run));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, ExtensionLines() + Loaded("a.cpp") + Reading(name) + MergeLines());
    EXPECT_EQ(run.err, e2e::CannotOpen(name) + e2e::IncludedFrom("a.cpp", 1));
    EXPECT_EQ(ReadOrEmpty(dir.Join("merged.cpp")),
              MergedSource(SourceBlock("a.cpp", "int a;\n") + SourceBlock(name, "")));
}

// Chains and cycles far longer than any real code base has.
class FaultHeavyTest : public ::testing::Test {
protected:
    // Gives the name h<index>.h; both PlantHeaders and the expected outputs build names through it
    // so they agree.
    static std::string Header(int index) { return "h" + std::to_string(index) + ".h"; }

    // Writes h0.h ... h<count-1>.h, each including the one that `next` names (none for -1),
    // and gives the console lines of loading them, h0.h first.
    std::string PlantHeaders(int count, const std::function<int(int)>& next) {
        // The console lines are collected in index order. That matches the tool's load order only
        // when h0.h is reached first and each header includes the next, which holds for both uses
        // below.
        std::string loading;
        for (int i = 0; i < count; ++i) {
            const int included = next(i);
            std::string text;
            if (included >= 0) {
                text = "#include \"" + Header(included) + "\"\n";
            }
            text += "int v" + std::to_string(i) + ";\n";
            WriteFile(dir.Join(Header(i)), text);
            loading += Loaded(Header(i));
        }
        return loading;
    }

    // A fresh temporary folder per test; the cases write their headers into it before running.
    e2e::TempDir dir;
    // Raises the run's timeout to five minutes, so the large trees below are not killed as hangs.
    e2e::RunOptions slow = [] {
        e2e::RunOptions options;
        options.timeout = std::chrono::minutes(5);
        return options;
    }();
};

// Include loading used to recurse once per level; on the default 8 MiB stack the debug build
// overflowed between 12,089 and 12,090 files.
TEST_F(FaultHeavyTest, IncludeChainTwentyThousandDeepIsMergedWhole) {
    constexpr int kDepth = 20000;
    const std::string loading =
        PlantHeaders(kDepth, [](int i) { return i + 1 < kDepth ? i + 1 : -1; });
    WriteFile(dir.Join("main.cpp"), "#include \"h0.h\"\nint main() {}\n");
    const e2e::RunResult run =
        e2e::RunProgram(TWOFOLD_BINARY, {"-i", "main.cpp"}, dir.Path(), slow);

    ASSERT_TRUE(EndedNormally(run));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(SameBytes(run.out, ExtensionLines() + Loaded("main.cpp") + loading + MergeLines()));
    std::string blocks;
    // The expected merge order is the reverse of loading, h19999.h first and h0.h last, so every
    // header comes after the one it includes. Each block keeps only its "int vN;" line, without
    // the include.
    for (int i = kDepth - 1; i >= 0; --i) {
        blocks += HeaderBlock(Header(i), "int v" + std::to_string(i) + ";\n");
    }
    EXPECT_TRUE(SameBytes(ReadOrEmpty(dir.Join("merged.h")), MergedHeader(blocks)));
    EXPECT_EQ(ReadOrEmpty(dir.Join("merged.cpp")),
              MergedSource(SourceBlock("main.cpp", "int main() {}\n")));
}

TEST_F(FaultHeavyTest, TenThousandHeadersInOneCycleFailWithTheWholeCycle) {
    constexpr int kCount = 10000;
    // The modulo makes h9999.h include h0.h, closing one cycle through all 10000 headers.
    const std::string loading = PlantHeaders(kCount, [](int i) { return (i + 1) % kCount; });
    const e2e::RunResult run = e2e::RunProgram(TWOFOLD_BINARY, {"-i", "h0.h"}, dir.Path(), slow);

    ASSERT_TRUE(EndedNormally(run));
    EXPECT_EQ(run.status, 255);
    // Loading completes, and the cycle is found while the header is being compiled. So stdout ends
    // at "Compiling header file..." and neither output is written.
    EXPECT_TRUE(SameBytes(run.out, ExtensionLines() + loading + "Compiling header file...\n"));
    // The error names the path's start, h0.h, then one line per edge in index order, 10001 lines
    // in all, the last being "h9999.h includes h0.h".
    std::string cycle = "Fail! Header include cycle! Path: h0.h\n";
    for (int i = 0; i < kCount; ++i) {
        cycle += "Fail! Cycle: " + Header(i) + " includes " + Header((i + 1) % kCount) + "\n";
    }
    EXPECT_TRUE(SameBytes(run.err, cycle));
    EXPECT_FALSE(e2e::Exists(dir.Join("merged.h")));
    EXPECT_FALSE(e2e::Exists(dir.Join("merged.cpp")));
}

// 100 MiB of source, generated here and removed with the folder: every tenth line blank,
// every thousandth a "#pragma once" line, the rest code.
TEST_F(FaultHeavyTest, HundredMebibyteSourceIsMergedWhole) {
    constexpr std::size_t kSize = std::size_t{100} << 20;
    std::string text;
    std::string kept;
    text.reserve(kSize + 64);
    kept.reserve(kSize);
    for (std::size_t line = 0; text.size() < kSize; ++line) {
        std::string next;
        if (line % 1000 == 999) {
            next = "#pragma once\n";
        } else if (line % 10 == 9) {
            // A blank line made of a space and a tab, which the expected source drops like an
            // empty one.
            next = " \t\n";
        } else {
            next = "int v" + std::to_string(line) + " = " + std::to_string(line % 7) + ";\n";
            kept += next;
        }
        text += next;
    }
    WriteFile(dir.Join("big.cpp"), text);
    // Frees the roughly 100 MiB copy before the run, so only the kept text stays in memory during
    // the comparison.
    text.clear();
    text.shrink_to_fit();

    const e2e::RunResult run = e2e::RunProgram(TWOFOLD_BINARY, {"-i", "big.cpp"}, dir.Path(), slow);

    ASSERT_TRUE(EndedNormally(run));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, ExtensionLines() + Loaded("big.cpp") + MergeLines());
    EXPECT_TRUE(
        SameBytes(ReadOrEmpty(dir.Join("merged.cpp")), MergedSource(SourceBlock("big.cpp", kept))));
}

// Each instance is named by converting its case's description through e2e::TestNameOf.
std::string NameOf(const ::testing::TestParamInfo<ToolCase>& info) {
    return e2e::TestNameOf(info.param.name);
}

// Three suites share the single Run test, one per case list.
INSTANTIATE_TEST_SUITE_P(Folders, FaultTest, ::testing::ValuesIn(FolderCases()), NameOf);
INSTANTIATE_TEST_SUITE_P(OutputPlaces, FaultTest, ::testing::ValuesIn(OutputPlaceCases()), NameOf);
INSTANTIATE_TEST_SUITE_P(OddBytes, FaultTest, ::testing::ValuesIn(OddByteCases()), NameOf);

}  // namespace
