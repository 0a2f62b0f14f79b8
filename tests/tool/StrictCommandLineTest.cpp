// The mistakes people make on the command line end the run before anything is loaded, with a
// line that says what is wrong; repeated list options and joined -I/-D do what they mean; and
// response files stand for the arguments they hold.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ConsoleLines.h"
#include "support/ToolCase.h"

namespace {

using namespace e2e;

const std::vector<FixtureFile> kMain = {{"main.cpp", "int main() {}\n"}};

// A mistake found before loading: nothing on standard output, status 255, nothing written.
ToolCase Refused(const std::string& name, std::vector<std::string> args, std::string stderrText) {
    // Every refusal shares these expectations, so each caller only supplies its arguments and the
    // expected standard error. The file list covers the default merged names and the o/m and m
    // names, so a refusal that still wrote any of them fails the case.
    return ToolCase(name)
        .Given(kMain)
        .Run(std::move(args))
        .Prints("")
        .Complains(std::move(stderrText))
        .Exits(255)
        .MustNotCreate({"merged.h", "merged.cpp", "o/m.h", "o/m.cpp", "m.h", "m.cpp"});
}

// These cases cover a double-dash word that names no option. The second error line depends on the
// word: "Did you mean" when an option is close, as --ouut and --output both lead to --out; a
// "Write" line when an option is joined to its value with an equals sign; and the help hint
// otherwise, as for --frobnicate.
std::vector<ToolCase> UnknownOptionCases() {
    // The lone "--" case shows that no end-of-options marker exists. It is refused like any other
    // unknown word, and the option it is nearest to is --in.
    return {
        Refused("an unknown option is refused with the help hint",
                {"--frobnicate", "-i", "main.cpp"},
                "Fail! Unknown option: --frobnicate\nRun twofold --help for the options.\n"),
        Refused("a misspelt option is refused naming the nearest one",
                {"-i", "main.cpp", "--ouut", "o/m"},
                "Fail! Unknown option: --ouut\nDid you mean --out?\n"),
        Refused("a longer spelling of an option is refused naming it",
                {"-i", "main.cpp", "--output", "o/m"},
                "Fail! Unknown option: --output\nDid you mean --out?\n"),
        Refused("an option written with an equals sign is refused with how to write it",
                {"-i", "main.cpp", "--out=o/m"},
                "Fail! Unknown option: --out=o/m\nWrite --out o/m\n"),
        Refused("a misspelt in is named rather than the missing in", {"--inn", "main.cpp"},
                "Fail! Unknown option: --inn\nDid you mean --in?\n"),
        Refused("a lone double dash is an unknown option", {"-i", "main.cpp", "--", "x.cpp"},
                "Fail! Unknown option: --\nDid you mean --in?\n"),
    };
}

// Single-dash words are matched against both spellings. -list suggests --list, -v suggests
// --version, and -O suggests -o, because case counts. A short form joined to its value gets a
// "Write" line.
std::vector<ToolCase> SingleDashCases() {
    // The last two cases are not refused. A lone dash or a dash before a digit is accepted as a
    // value, so "-" and "-5" both become -I folders here. A file whose name starts with a dash
    // must be reached through a folder prefix such as ./, and its banner then shows it under
    // {tmp}.
    return {
        Refused("an option written with one dash is refused naming the option",
                {"-list", "-i", "main.cpp"}, "Fail! Unknown option: -list\nDid you mean --list?\n"),
        Refused("an input joined to its short form is refused with how to write it",
                {"-imain.cpp"}, "Fail! Unknown option: -imain.cpp\nWrite -i main.cpp\n"),
        Refused("an output name joined to its short form is refused with how to write it",
                {"-i", "main.cpp", "-oo/m"}, "Fail! Unknown option: -oo/m\nWrite -o o/m\n"),
        Refused("a short form in the wrong case is refused naming the short form",
                {"-O", "x", "-i", "main.cpp"}, "Fail! Unknown option: -O\nDid you mean -o?\n"),
        Refused("a single dash letter of no option is refused with the help hint",
                {"-x", "-i", "main.cpp"},
                "Fail! Unknown option: -x\nRun twofold --help for the options.\n"),
        Refused("a single dash v is refused naming the version option", {"-v", "-i", "main.cpp"},
                "Fail! Unknown option: -v\nDid you mean --version?\n"),
        Refused("a single dash word near no option is refused with the help hint",
                {"-i", "main.cpp", "-frobnicate"},
                "Fail! Unknown option: -frobnicate\nRun twofold --help for the options.\n"),

        ToolCase("a lone dash and a dash before a digit stay values")
            .Given({{"main.cpp", "#include \"a.h\"\n#include \"b.h\"\n"},
                    {"-/a.h", "int a;\n"},
                    {"-5/b.h", "int b;\n"}})
            .Run({"-q", "-I", "-", "-5", "-i", "main.cpp"})
            .Prints("")
            .Writes({{"merged.h",
                      "#pragma once\n\n/*** -/a.h ***/\n\nint a;\n\n/*** -5/b.h ***/\n\nint b;\n"}}),

        ToolCase("a file whose name begins with a dash is given with its folder")
            .Given({{"-m.cpp", "int m;\n"}})
            .Run({"-q", "-i", "./-m.cpp"})
            .Prints("")
            .Writes({{"merged.cpp", "#include \"merged.h\"\n\n/*** {tmp}/-m.cpp ***/\n\nint m;\n\n"}}),
    };
}

// These cases cover an argument with no option before it and an option with the wrong number of
// values. --out and --depfile refuse a second occurrence even when --in is absent. Two values in
// one --out get past this check to a later parser error, which exits with 15 rather than 255.
std::vector<ToolCase> StrayValueCases() {
    // -q takes no value, so the word after it is refused by the flag's long name, --quiet, even
    // though the short form was typed.
    return {
        Refused("a value after a flag is refused", {"-q", "extra", "-i", "main.cpp"},
                "Fail! Option --quiet takes no value: extra\n"),
        Refused("an argument before the first option is refused", {"main.cpp", "-i", "main.cpp"},
                "Fail! Argument without an option: main.cpp\n"),
        Refused("an include folder option without a folder is refused",
                {"-i", "main.cpp", "--include-dir"}, "Fail! Option --include-dir needs a value!\n"),
        Refused("an output name given twice is refused even without in", {"-o", "a", "-o", "b"},
                "Fail! Option --out given twice!\n"),
        Refused("a dependency file given twice is refused",
                {"-i", "main.cpp", "--depfile", "a.d", "--depfile", "b.d"},
                "Fail! Option --depfile given twice!\n"),
        ToolCase("two values in one output option stay the parser's type mismatch")
            .Given(kMain)
            .Run({"--out", "a", "b", "-i", "main.cpp"})
            .Complains("Fatal error: Command-line parameter value-type mismatch at \"a b\"!\n")
            .Exits(15)
            .WritesNothing(),
    };
}

// These cases show that list options may repeat and each occurrence appends in order, and that -I
// may be joined to its folder. In the folder-order case, two/a.h holds an #error. The expected
// header shows one/a.h, which proves that the first -I folder is searched first.
std::vector<ToolCase> RepeatedAndJoinedCases() {
    // The expected source keeps a.cpp before b.cpp, the order of the two -i occurrences, even with
    // -q between them.
    const std::string mergedSource =
        "#include \"merged.h\"\n\n/*** a.cpp ***/\n\nint a;\n\n\n/*** b.cpp ***/\n\nint b;\n\n";
    // The extension case leaves out -q so that its registration lines are checked. Both hx and hy
    // must appear, in the order they were given.
    return {
        ToolCase("every occurrence of in is merged in order")
            .Given({{"a.cpp", "int a;\n"}, {"b.cpp", "int b;\n"}})
            .Run({"-i", "a.cpp", "-q", "-i", "b.cpp"})
            .Prints("")
            .Writes({{"merged.h", kEmptyHeader}, {"merged.cpp", mergedSource}}),

        ToolCase("a joined include folder is searched")
            .Given({{"main.cpp", "#include \"a.h\"\n"}, {"include/a.h", "int a;\n"}})
            .Run({"-q", "-Iinclude", "-i", "main.cpp"})
            .Prints("")
            .Writes({{"merged.h", "#pragma once\n\n/*** include/a.h ***/\n\nint a;\n"}}),

        ToolCase("include folders of every occurrence are searched in order")
            .Given({{"main.cpp", "#include \"a.h\"\n#include \"b.h\"\n"},
                    {"one/a.h", "int a;\n"},
                    {"two/a.h", "#error a later folder\n"},
                    {"two/b.h", "int b;\n"}})
            .Run({"-i", "main.cpp", "-Ione", "-q", "-I", "two"})
            .Prints("")
            .Writes({{"merged.h",
                      "#pragma once\n\n/*** one/a.h ***/\n\nint a;\n\n/*** two/b.h ***/\n\n"
                      "int b;\n"}}),

        // The first occurrence still replaces the default list.
        ToolCase("every occurrence of an extension option registers its extensions")
            .Given({{"main.cpp", "#include \"a.hx\"\n#include \"b.hy\"\n"},
                    {"a.hx", "int a;\n"},
                    {"b.hy", "int b;\n"}})
            .Run({"--file-extensions-header", "hx", "-i", "main.cpp", "--file-extensions-header",
                  "hy"})
            .Prints(SourceExtensionLines() + "Registered header extension: hx\n" +
                    "Registered header extension: hy\n" + Loaded("main.cpp") + Loaded("a.hx") +
                    Loaded("b.hy") + MergeLines()),
    };
}

// A response file is read as words. Quotes, double or single, keep a name with spaces as one word.
// An @ word inside a response file is expanded too. A file that cannot be read ends the run, with
// the system's reason on a second line.
std::vector<ToolCase> ResponseFileCases() {
    // In the nested case, inner.rsp supplies b.cpp right after -i a.cpp, so b.cpp becomes a second
    // -i value and both sources are merged. Its -q keeps standard output empty.
    return {
        ToolCase("a response file stands for the arguments it lists")
            .Given(
                {{"my file.cpp", "int a;\n"}, {"args.rsp", "-q\n-i \"my file.cpp\"\n-o 'o m'\n"}})
            .Run({"@args.rsp"})
            .Prints("")
            .Writes({{"o m.h", kEmptyHeader},
                     {"o m.cpp", "#include \"o m.h\"\n\n/*** my file.cpp ***/\n\nint a;\n\n"}}),

        ToolCase("a response file inside a response file is read too")
            .Given({{"a.cpp", "int a;\n"},
                    {"b.cpp", "int b;\n"},
                    {"outer.rsp", "-i a.cpp @inner.rsp"},
                    {"inner.rsp", "b.cpp -q"}})
            .Run({"@outer.rsp"})
            .Prints("")
            .Writes({{"merged.cpp",
                      "#include \"merged.h\"\n\n/*** a.cpp ***/\n\nint a;\n\n\n/*** b.cpp ***/\n\n"
                      "int b;\n\n"}}),

        Refused("a missing response file ends the run", {"-i", "main.cpp", "@missing.rsp"},
                "Fail! Unable to read response file: missing.rsp\n"
                "Fail! Reason: No such file or directory\n"),

        // "@" names no file: it is a value like any other, here a search folder.
        ToolCase("a lone at sign is a plain value")
            .Given({{"main.cpp", "#include \"x.h\"\n"}, {"@/x.h", "int x;\n"}})
            .Run({"-q", "-I", "@", "-i", "main.cpp"})
            .Prints("")
            .Writes({{"merged.h", "#pragma once\n\n/*** @/x.h ***/\n\nint x;\n"}}),

        ToolCase("help inside a response file is answered")
            .Given({{"args.rsp", "--bogus --version"}})
            .Run({"@args.rsp"})
            .Prints("twofold " TWOFOLD_VERSION "\n")
            .WritesNothing(),
    };
}

// The fixture adds nothing. Each parameter is one ToolCase, and all five groups below share this
// suite.
class StrictCommandLine : public ::testing::TestWithParam<ToolCase> {};

// Runs the binary named by TWOFOLD_BINARY with the case's files and arguments, then checks the
// output, status and files that the case recorded.
TEST_P(StrictCommandLine, Run) {
    RunAndCheck(TWOFOLD_BINARY, GetParam());
}

// Test names drawn from parameters may hold only letters, digits and underscores, and must be
// unique within a group. The sentence is therefore passed through TestNameOf, and two cases with
// the same sentence in one group would collide.
std::string CaseName(const ::testing::TestParamInfo<ToolCase>& info) {
    return TestNameOf(info.param.name);
}

// Each group prefixes its test names, as in UnknownOption/StrictCommandLine.Run/<name>, so a
// failure shows which kind of mistake broke.
INSTANTIATE_TEST_SUITE_P(UnknownOption, StrictCommandLine,
                         ::testing::ValuesIn(UnknownOptionCases()), CaseName);
INSTANTIATE_TEST_SUITE_P(SingleDash, StrictCommandLine, ::testing::ValuesIn(SingleDashCases()),
                         CaseName);
// StrayValue includes the one case here that expects status 15, so a change in exit codes shows up
// in this group.
INSTANTIATE_TEST_SUITE_P(StrayValue, StrictCommandLine, ::testing::ValuesIn(StrayValueCases()),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(RepeatedAndJoined, StrictCommandLine,
                         ::testing::ValuesIn(RepeatedAndJoinedCases()), CaseName);
// Each case function is called once, when the suites are registered, and ValuesIn takes its cases
// from the returned vector.
INSTANTIATE_TEST_SUITE_P(ResponseFile, StrictCommandLine, ::testing::ValuesIn(ResponseFileCases()),
                         CaseName);

}  // namespace
