// A run writes its merged source while it loads, one source after another, and the headers'
// blocks as their places become known, and lets each file's text go. These cases end such a
// run after blocks were written, read files into the buffers of earlier ones, and write the
// headers' blocks in another order than they were loaded in: the pair a user sees is the same
// as ever.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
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
                     {"merged.cpp",
                      kEmptySource + Block("a.cpp", "int a;\n") + Block("b.cpp", "int b;\n")}}),

        Case("a header that includes a source, after other headers were written, leaves the old "
             "pair")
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
            .Given(WithOldPair(
                {{"a.cpp", "#include \"big.h\"\nint a;\n"}, {"big.h", big}, {"b.cpp", "int b;\n"}}))
            .Run({"-i", "a.cpp", "b.cpp"})
            .FileSizeLimit(1000)
            .Prints(ExtensionLines() + Loaded("a.cpp") + Loaded("big.h") + Loaded("b.cpp") +
                    "Compiling header file...\nCompiling source file...\n"
                    "Writing file: merged.h\n")
            .Complains("Fail! Unable to write ofilestream for merged.h\n" +
                       Reason("File too large"))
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

// A random code base: headers, sources and inline files in two folders that include one
// another (mostly files further on, now and then one before, which may close a cycle, and now
// and then a file that does not exist), some inputs among them.
struct RandomCodeBase {
    std::vector<FixtureFile> files;
    std::vector<std::string> inputs;
};

RandomCodeBase MakeRandomCodeBase(unsigned seed) {
    std::mt19937 random(seed);
    auto below = [&random](std::size_t bound) { return random() % bound; };
    const std::size_t count = 4 + below(30);
    const char* const extensions[] = {"h", "h", "h", "h", "h", "h", "cpp", "cpp", "inl"};
    std::vector<std::string> names;
    for (std::size_t file = 0; file < count; ++file) {
        names.push_back(std::string(below(2) == 0 ? "a/" : "b/") + "f" + std::to_string(file) +
                        "." + extensions[below(9)]);
    }
    const auto isSource = [&names](std::size_t file) {
        return names[file].substr(names[file].size() - 4) == ".cpp";
    };
    RandomCodeBase base;
    for (std::size_t file = 0; file < count; ++file) {
        // Every name from the root: the folders lie side by side.
        std::string text = "int f" + std::to_string(file) + "_top;\n";
        const std::size_t lines = below(5);
        for (std::size_t line = 0; line < lines; ++line) {
            const std::size_t kind = below(100);
            std::string target;
            if (kind < 1) {
                target = "gone" + std::to_string(below(3)) + ".h";
            } else if (kind < 3 || file + 1 == count) {
                target = names[below(file + 1)];
            } else {
                const std::size_t next = file + 1 + below(count - file - 1);
                // A header that includes a source has no place: now and then only.
                if (isSource(next) && !isSource(file) && kind > 4) {
                    continue;
                }
                target = names[next];
            }
            text += "#include \"../" + target + "\"\n";
            if (below(3) == 0) {
                text += "\nint f" + std::to_string(file) + "_" + std::to_string(line) + ";\n";
            }
        }
        base.files.push_back({names[file], text + "int f" + std::to_string(file) + "_end;"});
        const bool inlineFile = names[file].substr(names[file].size() - 4) == ".inl";
        if (!inlineFile && (file == 0 || below(3) == 0)) {
            base.inputs.push_back(names[file]);
        }
    }
    return base;
}

// A run that writes its pair while loading writes the same pair, prints the same lines and
// ends with the same status as one that keeps every text until the end (as a run with
// --warn-moved does), whatever the include graph: the headers' order, cycles, headers that
// include sources or inline files, files that cannot be read.
TEST(StreamedSourceRandom, WritesWhatARunKeepingEveryTextWrites) {
    std::size_t merged = 0;
    for (unsigned seed = 1; seed <= 100; ++seed) {
        const RandomCodeBase base = MakeRandomCodeBase(seed);
        const TempDir streamed;
        const TempDir kept;
        WriteTree(streamed.Path(), base.files);
        WriteTree(kept.Path(), base.files);
        std::vector<std::string> args = {"--file-extensions-inline", "inl", "-i"};
        args.insert(args.end(), base.inputs.begin(), base.inputs.end());
        args.insert(args.end(), {"-o", "out"});
        const RunResult fast = RunProgram(TWOFOLD_BINARY, args, streamed.Path());
        args.push_back("--warn-moved");
        const RunResult slow = RunProgram(TWOFOLD_BINARY, args, kept.Path());
        ASSERT_TRUE(fast.exited && slow.exited) << "seed " << seed << ": " << fast.Describe();
        EXPECT_EQ(fast.status, slow.status) << "seed " << seed << "\n" << fast.err << slow.err;
        EXPECT_EQ(fast.out, slow.out) << "seed " << seed;
        for (const std::string output : {"out.h", "out.cpp"}) {
            EXPECT_EQ(ReadBytes(streamed.Join(output)), ReadBytes(kept.Join(output)))
                << "seed " << seed << ", " << output;
        }
        merged += fast.status == 0 ? 1 : 0;
    }
    // About a third of the graphs merge; the others end in a cycle, a header that includes a
    // source or a file that cannot be read.
    EXPECT_GT(merged, 30u);
}

}  // namespace

namespace {

// Inline files that each expand the next one twice make a text of 2^40 lines: the run fails
// with its line when memory runs out, and leaves no temporary behind.
TEST(StreamedSourceFault, ATextThatOutgrowsMemoryEndsWithALine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own memory does not fit in the limit";
#endif
    if (std::getenv("TWOFOLD_E2E_WRAPPER") != nullptr) {
        GTEST_SKIP() << "the wrapper's own memory does not fit in the limit";
    }
    std::vector<FixtureFile> files = {{"a.cpp", "#include \"i0.inl\"\nint a;\n"}};
    for (int level = 0; level < 40; ++level) {
        const std::string next = "i" + std::to_string(level + 1) + ".inl";
        files.push_back({"i" + std::to_string(level) + ".inl",
                         "#include \"" + next + "\"\n#include \"" + next + "\"\n"});
    }
    files.push_back({"i40.inl", "int x;\n"});
    const TempDir dir;
    WriteTree(dir.Path(), files);
    RunOptions options;
    options.memoryLimit = rlim_t{128} << 20;
    const RunResult result =
        RunProgram(TWOFOLD_BINARY, {"--quiet", "--file-extensions-inline", "inl", "-i", "a.cpp"},
                   dir.Path(), options);
    ASSERT_TRUE(result.exited) << result.Describe();
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "Fail! Out of memory!\n");
    std::vector<std::string> left = ListFolder(dir.Path());
    EXPECT_EQ(left.size(), files.size()) << "a temporary or an output was left";
}

}  // namespace
