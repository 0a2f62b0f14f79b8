// The command-line check that runs before the parser: each failure's exact lines, the hint
// for a mistyped option, the joined short forms, the merged occurrences, and response files.

#include "CommandLineCheck.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <variant>
#include <vector>

#include "ArgloomInstance.h"
#include "OptionTable.h"
#include "ResponseFiles.h"
#include "Usage.h"
#include "support/ToolRun.h"

namespace {

using Arguments = std::vector<std::string>;

std::string Joined(const Arguments& arguments) {
    std::string text;
    for (const std::string& argument : arguments) {
        text += " '" + argument + "'";
    }
    return text;
}

// The failure's bytes, or "" with a test failure when the arguments passed.
std::string FailureText(const ArgumentsOrFatal& outcome, const Arguments& given) {
    if (const Fatal* fatal = std::get_if<Fatal>(&outcome)) {
        EXPECT_EQ(fatal->status, -1) << Joined(given);
        return fatal->text;
    }
    ADD_FAILURE() << "passed:" << Joined(given);
    return std::string();
}

Arguments Passed(const ArgumentsOrFatal& outcome, const Arguments& given) {
    if (const Fatal* fatal = std::get_if<Fatal>(&outcome)) {
        ADD_FAILURE() << "failed:" << Joined(given) << "\n" << fatal->text;
        return {};
    }
    return std::get<Arguments>(outcome);
}

struct FailureRow {
    Arguments arguments;
    std::string text;
};

void ExpectFailures(const std::vector<FailureRow>& rows) {
    for (const FailureRow& row : rows) {
        EXPECT_EQ(FailureText(CommandLineCheck::Check(row.arguments), row.arguments), row.text)
            << Joined(row.arguments);
    }
}

TEST(CommandLineCheck, UnknownOptionsEndTheRunWithAHint) {
    ExpectFailures({
        {{"--frobnicate", "-i", "a.cpp"},
         "Fail! Unknown option: --frobnicate\nRun twofold --help for the options.\n"},
        {{"-i", "a.cpp", "--ouut", "o/m"}, "Fail! Unknown option: --ouut\nDid you mean --out?\n"},
        {{"--inn", "a.cpp"}, "Fail! Unknown option: --inn\nDid you mean --in?\n"},
        {{"-i", "a.cpp", "--out=o/m"}, "Fail! Unknown option: --out=o/m\nWrite --out o/m\n"},
        // Where a value was meant, and a lone "--", which the parser takes for no key at all.
        {{"-i", "--xyz", "a.cpp"},
         "Fail! Unknown option: --xyz\nRun twofold --help for the options.\n"},
        {{"-i", "a.cpp", "--", "b.cpp"}, "Fail! Unknown option: --\nDid you mean --in?\n"},
        // Exact and case-sensitive.
        {{"--Quiet", "-i", "a.cpp"}, "Fail! Unknown option: --Quiet\nDid you mean --quiet?\n"},
        {{"--OUT", "x", "-i", "a.cpp"},
         "Fail! Unknown option: --OUT\nRun twofold --help for the options.\n"},
        // The first one in argument order, before any stray value or repeated option.
        {{"extra", "--quiet", "x", "--bogus", "--ouut"},
         "Fail! Unknown option: --bogus\nRun twofold --help for the options.\n"},
        // "--i" is not "-i".
        {{"--i", "a.cpp"}, "Fail! Unknown option: --i\nDid you mean --in?\n"},
    });
}

TEST(CommandLineCheck, SingleDashSlipsAreUnknownOptions) {
    ExpectFailures({
        // The hint for "--" and the rest first, then a short form with its value joined on.
        {{"-list", "-i", "a.cpp"}, "Fail! Unknown option: -list\nDid you mean --list?\n"},
        {{"-i", "a.cpp", "-out", "m"}, "Fail! Unknown option: -out\nDid you mean --out?\n"},
        {{"-ifoo"}, "Fail! Unknown option: -ifoo\nWrite -i foo\n"},
        {{"-i", "a.cpp", "-ofoo.cpp"}, "Fail! Unknown option: -ofoo.cpp\nWrite -o foo.cpp\n"},
        {{"-i", "a.cpp", "-ohfoo"}, "Fail! Unknown option: -ohfoo\nWrite -oh foo\n"},
        {{"-i", "a.cpp", "-frobnicate"},
         "Fail! Unknown option: -frobnicate\nRun twofold --help for the options.\n"},
        {{"-i", "a.cpp", "-out=m"}, "Fail! Unknown option: -out=m\nWrite --out m\n"},
        {{"-ia\nb"}, "Fail! Unknown option: -ia\nb\nRun twofold --help for the options.\n"},
        // Wherever it stands, also where a value was meant, and before a stray value.
        {{"-x", "-i", "b.cpp"}, "Fail! Unknown option: -x\nRun twofold --help for the options.\n"},
        {{"-D", "-Wall", "-i", "a.cpp"},
         "Fail! Unknown option: -Wall\nRun twofold --help for the options.\n"},
        {{"extra", "-i", "a.cpp", "-qq"}, "Fail! Unknown option: -qq\nDid you mean -q?\n"},
        // In argument order with the "--" ones.
        {{"-i", "a.cpp", "-vv", "--frob"},
         "Fail! Unknown option: -vv\nRun twofold --help for the options.\n"},
        {{"-i", "a.cpp", "--frob", "-vv"},
         "Fail! Unknown option: --frob\nRun twofold --help for the options.\n"},
    });
}

// A single-dash slip is compared with the short forms after the long names and a value
// joined to a short form: a case slip is nearer than any other letter, and a letter for
// another letter names nothing.
TEST(CommandLineCheck, SingleDashSlipsAreComparedWithTheShortForms) {
    ExpectFailures({
        {{"-O", "x", "-i", "a.cpp"}, "Fail! Unknown option: -O\nDid you mean -o?\n"},
        {{"-i", "a.cpp", "-Q"}, "Fail! Unknown option: -Q\nDid you mean -q?\n"},
        {{"-i", "a.cpp", "-OH", "x"}, "Fail! Unknown option: -OH\nDid you mean -oh?\n"},
        {{"-i", "a.cpp", "-q2"}, "Fail! Unknown option: -q2\nDid you mean -q?\n"},
        // A long name still comes first: a prefix of one, or a slip of one.
        {{"-v", "-i", "a.cpp"}, "Fail! Unknown option: -v\nDid you mean --version?\n"},
        {{"-ix", "a.cpp"}, "Fail! Unknown option: -ix\nDid you mean --in?\n"},
        // Then a value joined to the short form it begins with.
        {{"-i", "a.cpp", "-ox"}, "Fail! Unknown option: -ox\nWrite -o x\n"},
        {{"-i", "a.cpp", "-n"}, "Fail! Unknown option: -n\nDid you mean --no-compile?\n"},
        {{"-i", "a.cpp", "-y"}, "Fail! Unknown option: -y\nRun twofold --help for the options.\n"},
        {{"-i", "a.cpp", "-Ox"}, "Fail! Unknown option: -Ox\nDid you mean -o?\n"},
    });
}

TEST(CommandLineCheck, HintNamesTheNearestOptionOrHowToWriteTheValue) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        // --KEY=VALUE with a value-taking KEY and a value.
        {"--in=a.cpp", "Write --in a.cpp"},
        {"--define=X=1", "Write --define X=1"},
        {"--depfile=m.d", "Write --depfile m.d"},
        // A flag or an empty value: the nearest option instead.
        {"--quiet=yes", "Did you mean --quiet?"},
        {"--out=", "Did you mean --out?"},
        {"--ouut=o/m", "Did you mean --out?"},
        // Edit distance at most 2.
        {"--otu", "Did you mean --out?"},
        {"--warn-moves", "Did you mean --warn-moved?"},
        {"--lst", "Did you mean --list?"},
        {"--verison", "Did you mean --version?"},
        // A prefix either way, however far.
        {"--output", "Did you mean --out?"},
        {"--include", "Did you mean --include-dir?"},
        {"--line-directives-everywhere", "Did you mean --line-directives?"},
        // A tie goes to the earlier row of the option table.
        {"--file-extensions", "Did you mean --file-extensions-source?"},
        {"--out-", "Did you mean --out?"},
        {"--out-header-e", "Did you mean --out-header-ext?"},
        // A slip keeps at least one character of what was typed.
        {"--x", "Run twofold --help for the options."},
        {"--ab", "Run twofold --help for the options."},
        {"--xyz", "Run twofold --help for the options."},
        {"--frobnicate", "Run twofold --help for the options."},
        // A hint is one line: a value holding a line feed is not repeated.
        {"--depfile=a\nb", "Did you mean --depfile?"},
    };
    for (const auto& [unknown, hint] : rows) {
        EXPECT_EQ(CommandLineCheck::HintFor(unknown), hint) << unknown;
    }
}

TEST(CommandLineCheck, StrayValuesEndTheRun) {
    ExpectFailures({
        {{"a.cpp", "-i", "b.cpp"}, "Fail! Argument without an option: a.cpp\n"},
        {{"", "-i", "b.cpp"}, "Fail! Argument without an option: \n"},
        {{"-", "-i", "b.cpp"}, "Fail! Argument without an option: -\n"},
        {{"-5", "-i", "b.cpp"}, "Fail! Argument without an option: -5\n"},
        {{"-q", "extra", "-i", "a.cpp"}, "Fail! Option --quiet takes no value: extra\n"},
        // Any occurrence of a flag, the first value as written.
        {{"-i", "a.cpp", "--quiet", "--list", "-1", "y", "--quiet", "z"},
         "Fail! Option --list takes no value: -1\n"},
        {{"-i", "a.cpp", "--quiet", "--quiet", "z"}, "Fail! Option --quiet takes no value: z\n"},
        {{"-i", "a.cpp", "--strict", "1"}, "Fail! Option --strict takes no value: 1\n"},
        {{"-i", "a.cpp", "-I"}, "Fail! Option --include-dir needs a value!\n"},
        {{"-I", "-i", "a.cpp"}, "Fail! Option --include-dir needs a value!\n"},
        {{"-I", "inc", "-i", "a.cpp", "--include-dir", "-q"},
         "Fail! Option --include-dir needs a value!\n"},
        // One scan: the first problem in argument order.
        {{"-I", "-q", "x"}, "Fail! Option --include-dir needs a value!\n"},
        {{"-q", "x", "-I"}, "Fail! Option --quiet takes no value: x\n"},
        // After the split, "-I-q" is "-I -q": the search folder is missing.
        {{"-i", "a.cpp", "-I-q"}, "Fail! Option --include-dir needs a value!\n"},
        {{"-i", "a.cpp", "-I-Ia"}, "Fail! Option --include-dir needs a value!\n"},
    });
}

TEST(CommandLineCheck, SingleValueOptionGivenTwiceEndsTheRun) {
    ExpectFailures({
        {{"-o", "a", "-o", "b", "-i", "a.cpp"}, "Fail! Option --out given twice!\n"},
        // With or without values, long or short, without --in.
        {{"-o", "-o"}, "Fail! Option --out given twice!\n"},
        {{"--out", "a", "-i", "x.cpp", "-o"}, "Fail! Option --out given twice!\n"},
        {{"-oh", "a", "--out-header", "b"}, "Fail! Option --out-header given twice!\n"},
        {{"-os", "-i", "a.cpp", "-os"}, "Fail! Option --out-source given twice!\n"},
        {{"--prepend", "l.txt", "--prepend", "l.txt"}, "Fail! Option --prepend given twice!\n"},
        {{"--out-header-ext", "h", "--out-header-ext", "hh"},
         "Fail! Option --out-header-ext given twice!\n"},
        {{"--out-source-ext", "c", "--out-source-ext"},
         "Fail! Option --out-source-ext given twice!\n"},
        // Of several, the one whose second occurrence comes first.
        {{"--out", "a", "--depfile", "d", "--depfile", "e", "--out", "b"},
         "Fail! Option --depfile given twice!\n"},
        // A stray value comes first.
        {{"-o", "a", "-o", "b", "-q", "x"}, "Fail! Option --quiet takes no value: x\n"},
    });
}

TEST(CommandLineCheck, WhatTheParserSeesHasEveryOptionOnce) {
    const std::vector<std::pair<Arguments, Arguments>> rows = {
        {{}, {}},
        {{"-i", "a.cpp", "-o", "m"}, {"--in", "a.cpp", "--out", "m"}},
        // Repeated lists collect their values in argument order.
        {{"-i", "a.cpp", "-q", "--in", "b.cpp", "c.cpp", "-i", "d.cpp"},
         {"--in", "a.cpp", "b.cpp", "c.cpp", "d.cpp", "--quiet"}},
        {{"-Ia", "-i", "m.cpp", "-I", "b", "--include-dir", "c"},
         {"--include-dir", "a", "b", "c", "--in", "m.cpp"}},
        // An occurrence without values adds nothing; with none anywhere, the list stays empty.
        {{"--file-extensions-header", "h", "--file-extensions-header", "--in", "a.h",
          "--file-extensions-header", "hpp"},
         {"--file-extensions-header", "h", "hpp", "--in", "a.h"}},
        {{"--in", "--file-extensions-source", "-q", "--in"},
         {"--in", "--file-extensions-source", "--quiet"}},
        {{"-i", "--in", "a.cpp"}, {"--in", "a.cpp"}},
        // A flag given twice is fine.
        {{"-q", "-i", "a.cpp", "--quiet"}, {"--quiet", "--in", "a.cpp"}},
        // Two values in one occurrence are left to the parser's type check.
        {{"--out", "a", "b", "-i", "x.cpp"}, {"--out", "a", "b", "--in", "x.cpp"}},
        // Joined -I and -D wherever they stand; what is joined on stays a value, and so do
        // "-" and a dash before anything but a letter.
        {{"-i", "a.cpp", "-DNAME=1", "-D", "OTHER", "-I.", "-DX", "-I-inc"},
         {"--in", "a.cpp", "--define", "NAME=1", "OTHER", "X", "--include-dir", ".", "-inc"}},
        {{"-D", "NAME=1", "-D-x", "-i", "-", "-5", "-.h", "-_"},
         {"--define", "NAME=1", "-x", "--in", "-", "-5", "-.h", "-_"}},
        {{"-i", "a.cpp", "-o", "m", "-D", "X=-q"},
         {"--in", "a.cpp", "--out", "m", "--define", "X=-q"}},
        // Only -I and -D are split, and only with something joined.
        {{"-i", "-Iq", "-Ioh", "-oh"}, {"--in", "--include-dir", "q", "oh", "--out-header"}},
    };
    for (const auto& [given, expected] : rows) {
        EXPECT_EQ(Passed(CommandLineCheck::Check(given), given), expected) << Joined(given);
    }
}

// Known before the check takes the arguments over: whether the checked arguments hold an
// option, whichever way it was written.
TEST(CommandLineCheck, NamesOptionAgreesWithTheCheckedArguments) {
    const std::vector<std::pair<Arguments, bool>> rows = {
        {{"--suggest", "-i", "a.cpp"}, true},
        {{"-i", "a.cpp", "-D--suggest"}, true},
        {{"-i", "a.cpp", "-D-D--suggest"}, true},
        {{"-i", "a.cpp", "-D", "--suggest"}, true},
        {{"-i", "a.cpp", "-D-suggest"}, false},
        {{"-q", "-i", "a.cpp", "-D", "suggest"}, false},
        {{"-i", "a.cpp", "x--suggest"}, false},
        {{"-i", "a.cpp", "-Dx--suggest"}, false},
        {{"-i", "a.cpp", "-q", "-I", "inc"}, false},
    };
    for (const auto& [given, named] : rows) {
        EXPECT_EQ(CommandLineCheck::NamesOption(given, "--suggest"), named) << Joined(given);
        const Arguments checked = Passed(CommandLineCheck::Check(given), given);
        EXPECT_EQ(std::find(checked.begin(), checked.end(), "--suggest") != checked.end(), named)
            << Joined(given);
    }
    // Short forms count as their long names, also when joined on.
    EXPECT_TRUE(CommandLineCheck::NamesOption({"-i", "a.cpp", "-q"}, "--quiet"));
    EXPECT_TRUE(CommandLineCheck::NamesOption({"-D-q"}, "--quiet"));
    EXPECT_TRUE(CommandLineCheck::NamesOption({"-Dq"}, "--define"));
    EXPECT_FALSE(CommandLineCheck::NamesOption({"-Dq"}, "--quiet"));
    EXPECT_FALSE(CommandLineCheck::NamesOption({}, "--in"));
}

TEST(CommandLineCheck, JoinedShortFormsAreSplitBeforeAbbreviations) {
    EXPECT_EQ(CommandLineCheck::SplitJoinedShortForms(
                  {"-I", "-Iinc", "-I.", "-Dname", "-D", "-I-Ix", "-ifoo", "-II", "--Ix"}),
              Arguments({"-I", "-I", "inc", "-I", ".", "-D", "name", "-D", "-I", "-I", "x", "-ifoo",
                         "-I", "I", "--Ix"}));
}

// The options as read from checked arguments: repeated lists merged, texts as written, and
// every default from Options itself.
Options Read(const Arguments& given) {
    Options options;
    const Arguments checked = Passed(CommandLineCheck::Check(given), given);
    if (const std::optional<Fatal> fatal = Cmdline::ReadOptions(checked, options)) {
        ADD_FAILURE() << "refused:" << Joined(given) << "\n" << fatal->text;
    }
    return options;
}

std::string ReadFailure(const Arguments& given) {
    Options options;
    const Arguments checked = Passed(CommandLineCheck::Check(given), given);
    const std::optional<Fatal> fatal = Cmdline::ReadOptions(checked, options);
    if (!fatal) {
        ADD_FAILURE() << "read:" << Joined(given);
        return std::string();
    }
    return fatal->text;
}

TEST(Cmdline, ReadsMergedListsAndKeepsTheDefaultsOfOptions) {
    const Options defaults;
    EXPECT_EQ(defaults.outBase, "merged");
    EXPECT_EQ(defaults.sourceExtensions, Arguments({"cpp", "c", "c++", "cxx"}));
    EXPECT_EQ(defaults.headerExtensions, Arguments({"hpp", "h", "h++", "hh", "hxx"}));
    EXPECT_EQ(defaults.Outputs().header, "merged.h");
    EXPECT_EQ(defaults.Outputs().source, "merged.cpp");

    const Options repeated =
        Read({"-i", "a.cpp", "-Iinc", "-q", "-i", "b.cpp", "-I", "more", "-DX", "-D", "Y=2"});
    EXPECT_EQ(repeated.inputs, Arguments({"a.cpp", "b.cpp"}));
    EXPECT_EQ(repeated.includeDirs, Arguments({"inc", "more"}));
    EXPECT_EQ(repeated.defines, Arguments({"X", "Y=2"}));
    EXPECT_EQ(repeated.outBase, defaults.outBase);
    EXPECT_EQ(repeated.sourceExtensions, defaults.sourceExtensions);
    EXPECT_EQ(repeated.headerExtensions, defaults.headerExtensions);
    EXPECT_TRUE(repeated.quiet);
    EXPECT_TRUE(repeated.keepPatterns.empty());

    const Options emptied =
        Read({"--in", "--file-extensions-header", "-o", "m", "--file-extensions-header"});
    EXPECT_TRUE(emptied.inputs.empty());
    EXPECT_TRUE(emptied.headerExtensions.empty());
    EXPECT_EQ(emptied.outBase, "m");
    EXPECT_FALSE(Read({"-i", "a.cpp", "--out"}).outBase.has_value());
}

TEST(Cmdline, TextValuesAreNeverReadAsNumbers) {
    const std::string huge = "99999999999999999999";
    const Options options =
        Read({"-i", "a.cpp", "-D", huge, "007", "-I", huge, "--keep", huge, "--inline", "1.50",
              "--file-extensions-inline", huge, "-0"});
    EXPECT_EQ(options.defines, Arguments({huge, "007"}));
    EXPECT_EQ(options.includeDirs, Arguments({huge}));
    EXPECT_EQ(options.keepPatterns, Arguments({huge}));
    EXPECT_EQ(options.inlinePatterns, Arguments({"1.50"}));
    EXPECT_EQ(options.inlineExtensions, Arguments({huge, "-0"}));
    // The inputs and the two extension lists are still read as numbers.
    EXPECT_EQ(ReadFailure({"-i", huge}), "Fail! Unable to parse parameter!\n");
}

// The parser sees a list's values only when it reads them as numbers; what it makes of them,
// and where its failure comes, is as if it had read every value.
TEST(Cmdline, ListValuesThatReadAsNumbersAreWrittenAsTheParserWritesThem) {
    const Options options = Read({"-i", "a.cpp", "007", "1.50", "-5", "b.h", "2.", "-0", "1e3",
                                  "--file-extensions-source", "cpp", "010", "-i", "0.0"});
    EXPECT_EQ(options.inputs, Arguments({"a.cpp", "7", "1.5", "-5", "b.h", "2", "0", "1e3", "0"}));
    EXPECT_EQ(options.sourceExtensions, Arguments({"cpp", "10"}));
    EXPECT_EQ(Read({"-i", "x.cpp", "--file-extensions-header", "h", "-7"}).headerExtensions,
              Arguments({"h", "-7"}));

    const std::string huge = "99999999999999999999";
    const std::string mismatch =
        "Fatal error: Command-line parameter value-type mismatch at \"a b\"!\n";
    const std::string unparsable = "Fail! Unable to parse parameter!\n";
    const std::vector<std::pair<Arguments, std::string>> rows = {
        {{"--out", "a", "b", "-i", "x.cpp", huge}, mismatch},
        {{"-i", "x.cpp", huge, "--out", "a", "b"}, unparsable},
        {{"--file-extensions-header", huge, "-i", "x.cpp", "--out", "a", "b"}, unparsable},
        {{"-i", "x.cpp", "--out", "a", "b", "--file-extensions-source", huge}, mismatch},
    };
    for (const auto& [given, text] : rows) {
        EXPECT_EQ(ReadFailure(given), text) << Joined(given);
    }
}

TEST(Cmdline, OutputNamesAreCheckedBeforeLoading) {
    const Options dotted = Read({"-i", "a.c", "--out-header-ext", ".hh", "--out-source-ext", ".c"});
    EXPECT_EQ(dotted.Outputs().header, "merged.hh");
    EXPECT_EQ(dotted.Outputs().source, "merged.c");
    const std::vector<std::pair<Arguments, std::string>> rows = {
        {{"-i", "a.c", "--out-header-ext", ""}, "Fail! Option --out-header-ext needs a value!\n"},
        {{"-i", "a.c", "--out-source-ext", "."}, "Fail! Option --out-source-ext needs a value!\n"},
        {{"-i", "a.c", "--out-header-ext"}, "Fail! Option --out-header-ext needs a value!\n"},
        {{"-i", "a.c", "--out-header-ext", "cpp"},
         "Fail! Options --out-header-ext and --out-source-ext name the same file: merged.cpp\n"},
        {{"-i", "a.c", "-o", "x/y", "--out-header-ext", "c", "--out-source-ext", ".c"},
         "Fail! Options --out-header-ext and --out-source-ext name the same file: x/y.c\n"},
        {{"-i", "a.c", "-o", "out/"}, "Fail! Option --out needs a file name: out/\n"},
        {{"-i", "a.c", "-o", "/"}, "Fail! Option --out needs a file name: /\n"},
        {{"-i", "a.c", "-o", ""}, "Fail! Option --out needs a file name: \n"},
        {{"-i", "a.c", "-D", "=5"}, "Fail! Option --define needs a name: =5\n"},
        {{"-i", "a.c", "-D", "A", ""}, "Fail! Option --define needs a name: \n"},
    };
    for (const auto& [given, text] : rows) {
        EXPECT_EQ(ReadFailure(given), text) << Joined(given);
    }
}

TEST(OptionTable, EveryRowIsRegisteredWithTheParser) {
    Argl::Argloom parser;
    Cmdline::RegisterOptions(parser);
    for (const OptionRow& option : OptionTable::All()) {
        const std::string longName(option.longName);
        const Argl::ParamConstraint* constraint = parser.GetConstraintForKey(longName);
        ASSERT_NE(constraint, nullptr) << longName;
        EXPECT_TRUE(constraint->constrainType) << longName;
        const Argl::DATA_TYPE wanted = option.kind == OptionKind::List     ? Argl::LIST
                                       : option.kind == OptionKind::Single ? Argl::STRING
                                                                           : Argl::VOID;
        EXPECT_EQ(constraint->wantedType, wanted) << longName;
        // The check has expanded short forms before the parser sees anything.
        if (!option.shortName.empty()) {
            EXPECT_FALSE(parser.HasAbbreviation(std::string(option.shortName))) << longName;
        }
    }
}

// FindShort looks at the table only for a text of that shape.
TEST(OptionTable, EveryShortNameIsADashAndOneOrTwoLetters) {
    for (const OptionRow& option : OptionTable::All()) {
        const std::string_view name = option.shortName;
        if (name.empty()) {
            continue;
        }
        EXPECT_TRUE(name.size() >= 2 && name.size() <= 3 && name.front() == '-' &&
                    std::all_of(name.begin() + 1, name.end(),
                                [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
            << name;
        EXPECT_EQ(OptionTable::FindShort(name), &option) << name;
    }
}

TEST(Usage, HelpNamesEveryOptionOfTheTable) {
    const std::string help = Usage::HelpText();
    for (const OptionRow& option : OptionTable::All()) {
        const std::string named =
            option.shortName.empty()
                ? "\n  " + std::string(option.longName) + " "
                : "\n  " + std::string(option.shortName) + ", " + std::string(option.longName);
        EXPECT_NE(help.find(named), std::string::npos) << named;
    }
}

TEST(Usage, InfoRequestIsFoundAnywhereAndTheFirstWins) {
    EXPECT_EQ(Usage::InfoAnswer({"-i", "a.cpp", "--version", "--help"}),
              Usage::VersionLine() + "\n");
    EXPECT_EQ(Usage::InfoAnswer({"--bogus", "-h", "--version"}), Usage::HelpText());
    EXPECT_EQ(Usage::InfoAnswer({"-i", "--helpme", "-hh", "@-h"}), std::nullopt);
}

TEST(ResponseFiles, TextIsSplitLikeAShellLine) {
    const std::vector<std::pair<std::string, Arguments>> rows = {
        {"", {}},
        {" \t\n\r\v\f ", {}},
        {"-i a.cpp\tb.cpp\n-o  m\r\n", {"-i", "a.cpp", "b.cpp", "-o", "m"}},
        // Quotes keep blanks and join with what touches them; empty quotes are an argument.
        {"\"a b\" 'c d' x\"y z\"w \"\" ''", {"a b", "c d", "xy zw", "", ""}},
        // Inside double quotes a backslash escapes only '"' and '\'.
        {R"("a\"b" "c\\d" "e\nf" "g\'h")", {"a\"b", "c\\d", "e\\nf", "g\\'h"}},
        // Inside single quotes nothing is escaped.
        {R"('a\b' 'c"d' 'e\')", {"a\\b", "c\"d", "e\\"}},
        // Outside quotes a backslash keeps the next character as it is.
        {R"(a\ b c\"d e\\f \'g\')", {"a b", "c\"d", "e\\f", "'g'"}},
        // A backslash before a line feed joins the lines; a trailing one is dropped.
        {"ab\\\ncd \\\n ef\\", {"abcd", "ef"}},
        // A quote left open ends with the text.
        {"a \"b c", {"a", "b c"}},
        {"'open", {"open"}},
        {"@nested '@quoted'", {"@nested", "@quoted"}},
    };
    for (const auto& [text, expected] : rows) {
        EXPECT_EQ(ResponseFiles::Split(text), expected) << text;
    }
}

class ResponseFileExpansion : public ::testing::Test {
protected:
    std::string At(const std::string& relative) const { return "@" + dir.Join(relative); }

    e2e::TempDir dir;
};

TEST_F(ResponseFileExpansion, ArgumentsAreReplacedInPlaceAndNestedFilesToo) {
    e2e::WriteTree(dir.Path(), {{"all.rsp", "-i 'a b.cpp' @" + dir.Join("more.rsp") + " -q\n"},
                                {"more.rsp", "c.cpp\n@" + dir.Join("empty.rsp")},
                                {"empty.rsp", ""}});
    const Arguments given = {"-o", "m", At("all.rsp"), "@", "-I", At("empty.rsp"), "inc"};
    EXPECT_EQ(Passed(ResponseFiles::Expand(given), given),
              Arguments({"-o", "m", "-i", "a b.cpp", "c.cpp", "-q", "@", "-I", "inc"}));
}

TEST_F(ResponseFileExpansion, UnreadableFileEndsTheRunNamingItAsWritten) {
    e2e::WriteTree(dir.Path(), {{"outer.rsp", "-i a.cpp @missing.rsp"}, {"folder/x", ""}});
    const Arguments missing = {"-i", "a.cpp", "@does-not-exist.rsp"};
    EXPECT_EQ(FailureText(ResponseFiles::Expand(missing), missing),
              "Fail! Unable to read response file: does-not-exist.rsp\n"
              "Fail! Reason: No such file or directory\n");
    const Arguments nestedMissing = {At("outer.rsp")};
    EXPECT_EQ(FailureText(ResponseFiles::Expand(nestedMissing), nestedMissing),
              "Fail! Unable to read response file: missing.rsp\n"
              "Fail! Reason: No such file or directory\n");
    const Arguments folder = {At("folder")};
    EXPECT_EQ(FailureText(ResponseFiles::Expand(folder), folder),
              "Fail! Unable to read response file: " + dir.Join("folder") +
                  "\nFail! Reason: Is a directory\n");
    if (::geteuid() != 0) {
        e2e::WriteTree(dir.Path(), {{"locked.rsp", "-q"}});
        ::chmod(dir.Join("locked.rsp").c_str(), 0);
        const Arguments locked = {At("locked.rsp")};
        EXPECT_EQ(FailureText(ResponseFiles::Expand(locked), locked),
                  "Fail! Unable to read response file: " + dir.Join("locked.rsp") +
                      "\nFail! Reason: Permission denied\n");
    }
}

TEST_F(ResponseFileExpansion, AFileThatNamesItselfStopsAtTheDepthLimit) {
    e2e::WriteTree(dir.Path(), {{"loop.rsp", "-q " + At("loop.rsp")}});
    const Arguments given = {At("loop.rsp")};
    EXPECT_EQ(FailureText(ResponseFiles::Expand(given), given),
              "Fail! Response files nested too deeply: " + dir.Join("loop.rsp") + "\n");

    // Exactly the limit still expands.
    std::vector<e2e::FixtureFile> chain;
    for (int level = 1; level < ResponseFiles::kMaxDepth; ++level) {
        chain.push_back({std::to_string(level), At(std::to_string(level + 1))});
    }
    chain.push_back({std::to_string(ResponseFiles::kMaxDepth), "deepest"});
    e2e::WriteTree(dir.Path(), chain);
    const Arguments deep = {At("1")};
    EXPECT_EQ(Passed(ResponseFiles::Expand(deep), deep), Arguments({"deepest"}));
}

}  // namespace
