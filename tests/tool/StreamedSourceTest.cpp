// A run writes its merged source while it loads, one source after another, and the headers'
// blocks as their places become known, and lets each file's text go. These cases end such a
// run after blocks were written, read files into the buffers of earlier ones, and write the
// headers' blocks in another order than they were loaded in: the pair a user sees is the same
// as ever.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ConsoleLines.h"
#include "support/ToolCase.h"
#include "support/ToolRun.h"

namespace {

using namespace e2e;
using Case = ToolCase;

const std::vector<FixtureFile> kOldPair = {{"merged.h", "old header\n"},
                                           {"merged.cpp", "old source\n"}};

std::vector<FixtureFile> WithOldPair(std::vector<FixtureFile> files) {
    files.insert(files.end(), kOldPair.begin(), kOldPair.end());
    return files;
}

std::string HeaderBlock(const std::string& path, const std::string& text) {
    return "\n/*** " + path + " ***/\n\n" + text;
}

std::string Block(const std::string& path, const std::string& text) {
    return HeaderBlock(path, text) + "\n";
}

// Numbered lines up to about `bytes`, so that no two parts of the text look alike.
std::string Lines(const std::string& name, std::size_t bytes) {
    std::string text;
    for (int line = 0; text.size() < bytes; ++line) {
        text += "int " + name + "_" + std::to_string(line) + ";\n";
    }
    return text;
}

std::vector<Case> Cases() {
    // More than one write of the stream takes, then smaller and smaller files, the last
    // without its final line feed.
    const std::string big = Lines("big", 300 * 1024);
    const std::string middle = Lines("middle", 2000);

    return {
        Case("an input that ends the run after sources were written leaves the old pair")
            .Given(
                WithOldPair({{"a.cpp", "int a;\n"}, {"b.cpp", "int b;\n"}, {"notes.txt", "x\n"}}))
            .Run({"-i", "a.cpp", "b.cpp", "notes.txt"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + Loaded("b.cpp") + Reading("notes.txt"))
            .Complains(UnknownExtension("notes.txt"))
            .Exits(255)
            .Writes(kOldPair),

        Case("a header cycle found after every source was written leaves the old pair")
            .Given(WithOldPair({{"a.cpp", "#include \"x.h\"\nint a;\n"},
                                {"x.h", "#include \"y.h\"\n"},
                                {"y.h", "#include \"x.h\"\n"}}))
            .Run({"-i", "a.cpp"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + Loaded("x.h") + Loaded("y.h") +
                    "Compiling header file...\n")
            .Complains("Fail! Header include cycle! Path: x.h\n"
                       "Fail! Cycle: x.h includes y.h\n"
                       "Fail! Cycle: y.h includes x.h\n")
            .Exits(255)
            .Writes(kOldPair),

        Case("a strict run with a missing include after written sources leaves the old pair")
            .Given(WithOldPair({{"a.cpp", "int a;\n"}, {"b.cpp", "#include \"gone.h\"\nint b;\n"}}))
            .Run({"--strict", "-i", "a.cpp", "b.cpp"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + Loaded("b.cpp") + Reading("gone.h"))
            .Complains(CannotOpen("gone.h") + IncludedFrom("b.cpp", 1))
            .Exits(255)
            .Writes(kOldPair),

        Case("sources of falling sizes read one after another are each merged whole")
            .Given({{"big.cpp", big}, {"middle.cpp", middle}, {"small.cpp", "int s;"}})
            .Run({"-i", "big.cpp", "middle.cpp", "small.cpp"})
            .Prints(ExtensionLines() + Loaded("big.cpp") + Loaded("middle.cpp") +
                    Loaded("small.cpp") + MergeLines())
            .Writes(
                {{"merged.h", kEmptyHeader},
                 {"merged.cpp", kEmptySource + Block("big.cpp", big) + Block("middle.cpp", middle) +
                                    Block("small.cpp", "int s;\n")}}),

        Case("a source included by a source comes after it and before the next input")
            .Given({{"a.cpp", "#include \"b.cpp\"\nint a;\n"},
                    {"b.cpp", "int b;\n"},
                    {"c.cpp", "int c;\n"}})
            .Run({"-i", "a.cpp", "c.cpp"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + Loaded("b.cpp") + Loaded("c.cpp") +
                    MergeLines())
            .Writes({{"merged.h", kEmptyHeader},
                     {"merged.cpp", kEmptySource + Block("a.cpp", "int a;\n") +
                                        Block("b.cpp", "int b;\n") + Block("c.cpp", "int c;\n")}}),

        // The headers' blocks are written as their inputs are loaded, in header order: a
        // header waits for the headers it includes, and among the ready ones the first loaded
        // goes first.
        Case("headers of several inputs are merged in header order, not in load order")
            .Given({{"a.cpp", "#include \"top.h\"\nint a;\n"},
                    {"top.h", "#include \"big.h\"\n#include \"low.h\"\nint top;\n"},
                    {"big.h", big},
                    {"b.cpp", "#include \"low.h\"\n#include \"last.h\"\nint b;\n"},
                    {"last.h", "#include \"big.h\"\nint last;"},
                    {"low.h", "int low;\n"}})
            .Run({"-D", "X=1", "-i", "a.cpp", "b.cpp"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + Loaded("top.h") + Loaded("big.h") +
                    Loaded("low.h") + Loaded("b.cpp") + Loaded("last.h") + MergeLines())
            .Writes({{"merged.h", "#pragma once\n#define X 1\n" + HeaderBlock("big.h", big) +
                                      HeaderBlock("low.h", "int low;\n") +
                                      HeaderBlock("top.h", "int top;\n") +
                                      HeaderBlock("last.h", "int last;\n")},
                     {"merged.cpp", kEmptySource + Block("a.cpp", "int a;\n") +
                                        Block("b.cpp", "int b;\n")}}),

        Case("a header that includes a source, after other headers were written, leaves the old pair")
            .Given(WithOldPair({{"a.cpp", "#include \"ok.h\"\nint a;\n"},
                                {"ok.h", "int ok;\n"},
                                {"b.cpp", "#include \"bad.h\"\nint b;\n"},
                                {"bad.h", "#include \"c.cpp\"\n"},
                                {"c.cpp", "int c;\n"}}))
            .Run({"-i", "a.cpp", "b.cpp"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + Loaded("ok.h") + Loaded("b.cpp") +
                    Loaded("bad.h") + Loaded("c.cpp") + "Compiling header file...\n")
            .Complains("Fail! Header file includes a source file! Path: bad.h\n")
            .Exits(255)
            .Writes(kOldPair),

        // A header's write that fails while loading fails where the header would have been
        // written whole.
        Case("a header past the file-size limit leaves the old pair after every input loaded")
            .Given(WithOldPair({{"a.cpp", "#include \"big.h\"\nint a;\n"},
                                {"big.h", big},
                                {"b.cpp", "int b;\n"}}))
            .Run({"-i", "a.cpp", "b.cpp"})
            .FileSizeLimit(1000)
            .Prints(ExtensionLines() + Loaded("a.cpp") + Loaded("big.h") + Loaded("b.cpp") +
                    "Compiling header file...\nCompiling source file...\n"
                    "Writing file: merged.h\n")
            .Complains("Fail! Unable to write ofilestream for merged.h\n" + Reason("File too large"))
            .Exits(255)
            .Writes(kOldPair),

        Case("a source output that is also an input is read before it is replaced")
            .Given({{"a.cpp", "int a;\n"}})
            .Run({"-o", "a", "-i", "a.cpp"})
            .Prints(ExtensionLines() + Loaded("a.cpp") + MergeLines("a"))
            .Writes({{"a.h", kEmptyHeader},
                     {"a.cpp", "#include \"a.h\"\n" + Block("a.cpp", "int a;\n")}}),
    };
}

class StreamedSource : public ::testing::TestWithParam<Case> {};

TEST_P(StreamedSource, Run) {
    RunAndCheck(TWOFOLD_BINARY, GetParam());
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    return TestNameOf(info.param.name);
}

INSTANTIATE_TEST_SUITE_P(Loading, StreamedSource, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
