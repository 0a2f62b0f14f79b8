/*
 * Holds LineScanner to the older line passes of support/OldLinePasses, on chosen edge texts and on
 * thousands of random ones built from the pieces the scan treats specially. It also pins behaviour
 * those passes lack: the exact mode, settling, per-include context and leading-context lexing.
 * ScanText is the usual path: scansupport::ScanAndSettle scans and settles, then
 * LineScanner::KeptText lays out the kept text from the result. The settling test calls
 * LineScanner::Scan and KeptLayout::Settle separately, to show the kept text before and after
 * include actions change and Settle runs.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "KeptLayout.h"
#include "LineScanner.h"
#include "support/OldLinePasses.h"
#include "support/ScanSupport.h"

namespace {

// The kept text together with the settled result it was laid out from, so offsets and line points
// can be checked against that text.
struct Scanned {
    std::string kept;
    ScanResult result;
};

// Uses ScanAndSettle rather than Scan, so every record carries its settled action before KeptText
// builds the text; empty options give ScanOptions' defaults.
Scanned ScanText(const std::string& raw, const ScanOptions& options = {}) {
    Scanned scanned;
    scanned.result = scansupport::ScanAndSettle(raw, options);
    scanned.kept = LineScanner::KeptText(raw, scanned.result);
    return scanned;
}

// Names in record order; the comparisons with the old passes and the case tables take this to be
// the order of the include lines in the raw text.
std::vector<std::string> NamesOf(const ScanResult& result) {
    std::vector<std::string> names;
    for (const IncludeRecord& record : result.includes) {
        names.emplace_back(record.name);
    }
    return names;
}

// The texts on which the three old passes, the conditional check and the annotation each have
// an edge.
const std::string kOracleCases[] = {
    "",
    "\n",
    "int a;",
    "a\n\n  \nb",
    "a\r\n\r\n\nb\r\n",
    "#define X \\\n  1\n\nint y;\n",
    "#define X \\\n\n\nint y;\n",
    "#define X \\\r\n\t\r\n",
    "#pragma once\n#include \"a.h\"\n\nint a;\n",
    "#include \"a.h\" // #pragma once\n",
    "#include \"open.h\r\n#include <v> // \"b.h\"\n# include \"no.h\"\n",
    "x\n\n#include \"a.h\" \\\n\n",
    "x\n\n#include \"a.h\" \\\n\n#include \"b.h\" \\\n\nint z;\n",
    "x\n\n#pragma once \\\n\n\ny\n",
    "x\n\t\n#pragma once \\\n\t\n",
    "#if X\n#include \"a.h\"\n#endif\n#include \"b.h\"\n",
    "#endif\n#if 1 // #include \"c.h\"\n  #  include \"d.h\"\n #include \"e.h\"\n#endif\n",
    "x\nx\n\nx\n#include \"x\"\nx",
};

// Each oracle text must give the old passes' kept text, include names and #line annotation. The
// new annotation comes from the scan's linePoints, while the old one is rebuilt from the raw and
// kept text.
TEST(LineScannerTest, DefaultModeMatchesTheOldPasses) {
    for (const std::string& raw : kOracleCases) {
        const oldpasses::Reduced old = oldpasses::Reduce(raw);
        const Scanned scanned = ScanText(raw);
        EXPECT_EQ(scanned.kept, old.kept) << "raw: " << raw;
        EXPECT_EQ(NamesOf(scanned.result), old.includeNames) << "raw: " << raw;
        // Conditional lines are compared only for texts that scansupport::MayHideDirectives does
        // not flag.
        if (!scansupport::MayHideDirectives(raw)) {
            EXPECT_EQ(scansupport::ConditionalLines(scanned.result),
                      oldpasses::ConditionalLines(raw))
                << "raw: " << raw;
        }
        EXPECT_EQ(scansupport::WithLineDirectives(scanned.kept, scanned.result.linePoints, "p.h"),
                  oldpasses::Annotate(raw, old.kept, "p.h"))
            << "raw: " << raw;
    }
}

TEST(LineScannerTest, NumbersAKeptBlankLineAtItsFirstTwin) {
    // The blank line kept after the continued include is numbered at the dropped line 2; the
    // next kept line starts a run of its own.
    const Scanned scanned = ScanText("x\n\n#include \"a.h\" \\\n\nint y;\n");
    EXPECT_EQ(scanned.kept, "x\n\nint y;\n");
    ASSERT_EQ(scanned.result.linePoints.size(), 2u);
    EXPECT_EQ(scanned.result.linePoints[0].keptOffset, 0u);
    EXPECT_EQ(scanned.result.linePoints[0].rawLine, 1u);
    EXPECT_EQ(scanned.result.linePoints[1].keptOffset, 3u);
    EXPECT_EQ(scanned.result.linePoints[1].rawLine, 5u);
}

TEST(LineScannerTest, RecordsWhereEachDroppedIncludeStood) {
    const Scanned scanned =
        ScanText("int a;\n\n#include \"a.h\"\n#pragma once\n#include \"b.h\"\nint b;");
    EXPECT_EQ(scanned.kept, "int a;\nint b;\n");
    ASSERT_EQ(scanned.result.includes.size(), 2u);
    EXPECT_EQ(scanned.result.includes[0].rawLine, 3u);
    EXPECT_EQ(scanned.result.includes[0].keptOffset, 7u);
    EXPECT_EQ(scanned.result.includes[1].rawLine, 5u);
    EXPECT_EQ(scanned.result.includes[1].keptOffset, 7u);
}

// Exact mode records no include inside a comment, a string or character literal, a raw string, a
// continued line or an inactive #if branch. An unrecorded include line stays in the kept text. A
// malformed one, such as an unclosed quote, "#includes" or "include_next", is neither recorded nor
// dropped.
TEST(LineScannerTest, ExactModeFindsOnlyIncludesThePreprocessorSees) {
    const struct {
        std::string raw;
        std::string kept;
        std::vector<std::string> names;
    } cases[] = {
        {"#include \"a.h\"\nint x;\n", "int x;\n", {"a.h"}},
        {"  #  include   \"a.h\" // note\n\t#include\"b.h\"\n", "", {"a.h", "b.h"}},
        {"// #include \"a.h\"\n", "// #include \"a.h\"\n", {}},
        {"int x; #include \"a.h\"\n", "int x; #include \"a.h\"\n", {}},
        {"/* start\n#include \"a.h\"\nend */ #include \"b.h\"\n#include \"c.h\"\n",
         "/* start\n#include \"a.h\"\nend */ #include \"b.h\"\n",
         {"c.h"}},
        {"const char* s = \"#include \\\"a.h\\\"\";\n",
         "const char* s = \"#include \\\"a.h\\\"\";\n",
         {}},
        {"const char* s = \"x\\\n#include \\\"a.h\\\"\";\n",
         "const char* s = \"x\\\n#include \\\"a.h\\\"\";\n",
         {}},
        {"auto s = R\"(\n#include \"a.h\"\n)\";\n#include \"b.h\"\n",
         "auto s = R\"(\n#include \"a.h\"\n)\";\n",
         {"b.h"}},
        {"auto s = R\"x(\n)\"\n#include \"a.h\"\n)x\";\n",
         "auto s = R\"x(\n)\"\n#include \"a.h\"\n)x\";\n",
         {}},
        // A line comment and a directive continue across a backslash.
        {"// note \\\n#include \"a.h\"\n", "// note \\\n#include \"a.h\"\n", {}},
        {"#define X \\\n#include \"a.h\"\n", "#define X \\\n#include \"a.h\"\n", {}},
        {"#if 0\n#include \"a.h\"\n#if 1\n#include \"b.h\"\n#endif\n#else\n#include "
         "\"c.h\"\n#endif\n",
         "#if 0\n#include \"a.h\"\n#if 1\n#include \"b.h\"\n#endif\n#else\n#endif\n",
         {"c.h"}},
        {"#if 0 // off\n#include \"a.h\"\n#elif 0\n#include \"b.h\"\n#elif 1\n#include "
         "\"c.h\"\n#endif\n",
         "#if 0 // off\n#include \"a.h\"\n#elif 0\n#include \"b.h\"\n#elif 1\n#endif\n",
         {"c.h"}},
        {"char q = '\"'; int n = 1'000;\n#include \"a.h\"\n",
         "char q = '\"'; int n = 1'000;\n",
         {"a.h"}},
        {"#include \"open.h\n#includes \"b.h\"\n# include_next \"c.h\"\n",
         "#include \"open.h\n#includes \"b.h\"\n# include_next \"c.h\"\n",
         {}},
        // The blank and pragma rules are those of the default mode.
        {"\n// #pragma once\n#include \"a.h\" \\\n\n", "\n", {"a.h"}},
    };
    for (const auto& c : cases) {
        const Scanned scanned = ScanText(c.raw, {IncludeMode::EXACT, false, true});
        EXPECT_EQ(scanned.kept, c.kept) << "raw: " << c.raw;
        EXPECT_EQ(NamesOf(scanned.result), c.names) << "raw: " << c.raw;
    }
}

TEST(LineScannerTest, SettlingPutsBackTheIncludeLinesThatStay) {
    const std::string raw = "#include <vector>\n#include <lib/x.h>\nint a;\n#include \"b.h\"\n";
    ScanResult result = LineScanner::Scan(raw, {IncludeMode::EXACT, false, true});
    std::vector<IncludeRecord>& records = result.includes;
    ASSERT_EQ(records.size(), 3u);
    // What the scan assumes before the loader decides: quoted followed, angle left.
    EXPECT_EQ(records[0].action, IncludeAction::NOT_FOLLOWED);
    EXPECT_EQ(records[1].action, IncludeAction::NOT_FOLLOWED);
    EXPECT_EQ(records[2].action, IncludeAction::FOLLOWED);
    // Before Settle the kept text drops every recorded line whatever its action, so both angle
    // includes vanish too.
    EXPECT_EQ(LineScanner::KeptText(raw, result), "int a;\n");

    // After marking the second angle include followed and settling, the first, still not followed,
    // comes back at offset 0, and the second is now dropped.
    records[1].action = IncludeAction::FOLLOWED;
    KeptLayout::Settle(raw, result, true);
    EXPECT_EQ(LineScanner::KeptText(raw, result), "#include <vector>\nint a;\n");
    EXPECT_TRUE(records[0].angle);
    EXPECT_FALSE(records[0].Dropped());
    EXPECT_EQ(records[0].keptOffset, 0u);
    EXPECT_TRUE(records[1].Dropped());
    // 18 is the length of "#include <vector>\n", the only kept text before it.
    EXPECT_EQ(records[1].keptOffset, 18u);
    EXPECT_FALSE(records[2].angle);
    // 25 adds the 7 bytes of "int a;\n".
    EXPECT_EQ(records[2].keptOffset, 25u);
    // The dropped angle include starts a new run of lines.
    EXPECT_EQ(scansupport::WithLineDirectives(LineScanner::KeptText(raw, result), result.linePoints,
                                              "p.h"),
              "#line 1 \"p.h\"\n#include <vector>\n#line 3 \"p.h\"\nint a;\n");

    // A kept last line without a line feed gets one, as every kept line does.
    const std::string open = "int a;\n#include \"k.h\"";
    // A default-mode scan whose only include is set to KEPT. It ends the text without a line feed,
    // yet after Settle with false it gets one.
    ScanResult kept = LineScanner::Scan(open);
    kept.includes.at(0).action = IncludeAction::KEPT;
    KeptLayout::Settle(open, kept, false);
    EXPECT_EQ(LineScanner::KeptText(open, kept), "int a;\n#include \"k.h\"\n");
}

// With the second option true, angle names are found the way the quoted rule finds its names:
// after "#include" and inside comments too, but not after "#  include". The line holding both an
// angle name and a quoted "q" yields only the quoted one.
TEST(LineScannerTest, DefaultModeRecordsQuotedAndLaxAngleIncludes) {
    // The quoted rule comes first, as it always has; an angle include counts only when asked
    // for, and then also in a comment, as every default-mode include does.
    const std::string raw =
        "#include <vector>\n// #include <lib/y.h>\n#include \"kept.h\"\n#include <a> // \"q\"\n"
        "#  include <lib/z.h>\nint a;\n";
    const auto described = [](const ScanResult& result) {
        std::vector<std::string> names;
        for (const IncludeRecord& record : result.includes) {
            names.emplace_back(std::string(record.angle ? "<" : "\"") + std::string(record.name));
        }
        return names;
    };
    const ScanResult lax = LineScanner::Scan(raw, {IncludeMode::DEFAULT, true, true});
    EXPECT_EQ(described(lax), (std::vector<std::string>{"<vector", "<lib/y.h", "\"kept.h", "\"q"}));
    const ScanResult quotedOnly = LineScanner::Scan(raw, {IncludeMode::DEFAULT, false, true});
    EXPECT_EQ(described(quotedOnly), (std::vector<std::string>{"\"kept.h", "\"q"}));
    // Angle includes that are not followed stay where they stand.
    const std::string kept =
        "#include <vector>\n// #include <lib/y.h>\n#  include <lib/z.h>\nint a;\n";
    // The settled lax scan and the unsettled quoted-only scan keep the same text. Each unfollowed
    // angle line stays where it stands, and the line holding "q" is dropped in both.
    EXPECT_EQ(LineScanner::KeptText(
                  raw, scansupport::ScanAndSettle(raw, {IncludeMode::DEFAULT, true, true})),
              kept);
    EXPECT_EQ(LineScanner::KeptText(raw, quotedOnly), kept);
}

TEST(LineScannerTest, GivesEachIncludeTheContextItStandsIn) {
    struct Expected {
        bool inConditional;
        bool inIncludeGuard;
        bool afterCode;
        bool afterDefine;
        std::size_t braceDepth;
    };
    const struct {
        std::string raw;
        Expected last;
    } cases[] = {
        {"#include \"a.h\"\n", {false, false, false, false, 0}},
        {"// guard\n\n#ifndef A_H\n#define A_H\n#include \"a.h\"\n#endif\n// end\n",
         {true, true, false, false, 0}},
        {"#pragma once\n#ifndef A_H\n#define A_H\n#include \"a.h\"\n#endif\n",
         {true, false, false, true, 0}},
        {"#ifndef A_H\n#define B_H\n#include \"a.h\"\n#endif\n", {true, false, false, true, 0}},
        {"#ifndef A_H\n#define A_H\n#include \"a.h\"\n", {true, false, false, true, 0}},
        {"#ifndef A_H\n#define A_H\n#include \"a.h\"\n#endif\nint after;\n",
         {true, false, false, true, 0}},
        {"#ifndef A_H\n#define A_H\n#else\n#include \"a.h\"\n#endif\n",
         {true, false, false, true, 0}},
        {"/* #ifndef X */\n#ifndef A_H\n#define A_H\n#undef Q\n#include \"a.h\"\n#endif\n",
         {true, true, false, true, 0}},
        {"int f() {\n  if (x) {\n#include \"body.inc\"\n", {false, false, true, false, 2}},
        {"int f() { return '{'; } // {\n/* { */ const char* s = \"{\";\n#include \"a.h\"\n",
         {false, false, true, false, 0}},
        {"}}\nnamespace n {\n#include \"a.h\"\n", {false, false, true, false, 1}},
        {"#define OPEN {\n/* int x;\n*/\n#include \"a.h\"\n", {false, false, false, true, 0}},
        {"#if 0\nint x; #define Y\n#endif\n#include \"a.h\"\n", {false, false, false, false, 0}},
        {"#define LONG \\\n  { x; }\n#include \"a.h\"\n", {false, false, false, true, 0}},
    };
    for (const auto& c : cases) {
        for (const IncludeMode mode : {IncludeMode::DEFAULT, IncludeMode::EXACT}) {
            const Scanned scanned = ScanText(c.raw, {mode, false, true});
            // ASSERT, so back() is never reached on an empty list.
            ASSERT_FALSE(scanned.result.includes.empty()) << "raw: " << c.raw;
            const IncludeContext& got = scanned.result.includes.back().context;
            EXPECT_EQ(got.inConditional, c.last.inConditional) << "raw: " << c.raw;
            EXPECT_EQ(got.inIncludeGuard, c.last.inIncludeGuard) << "raw: " << c.raw;
            EXPECT_EQ(got.afterCode, c.last.afterCode) << "raw: " << c.raw;
            EXPECT_EQ(got.afterDefine, c.last.afterDefine) << "raw: " << c.raw;
            EXPECT_EQ(got.braceDepth, c.last.braceDepth) << "raw: " << c.raw;
        }
    }
}

TEST(LineScannerTest, ConditionalContextCountsWhatThePreprocessorSees) {
    // In either mode, a directive in a comment or on a continued line opens nothing.
    const std::string raw = "/*\n#if X\n*/\n#include \"a.h\"\n";
    // The #if sits inside a block comment, so the include after the comment closes is outside any
    // conditional.
    EXPECT_FALSE(ScanText(raw).result.includes.at(0).context.inConditional);
    EXPECT_FALSE(ScanText("#define X \\\n#if Y\n#include \"a.h\"\n")
                     .result.includes.at(0)
                     .context.inConditional);
    EXPECT_FALSE(ScanText(raw, {IncludeMode::EXACT, false, true})
                     .result.includes.at(0)
                     .context.inConditional);

    // The warning names quoted includes only.
    const Scanned exact = ScanText("#ifdef X\n#include <a.h>\n#include \"b.h\"\n#endif\n",
                                   {IncludeMode::EXACT, false, true});
    EXPECT_TRUE(exact.result.includes.at(0).context.inConditional);
    EXPECT_EQ(scansupport::ConditionalLines(exact.result), std::vector<std::size_t>{3});
}

// Texts made of the pieces that the scan treats specially, so that random ones hit the edges:
// continued lines, blank lines, includes, pragmas, comments, strings and a missing last line
// feed.
std::string RandomText(std::mt19937& random) {
    static const char* const kPieces[] = {
        "int a;",
        "\n",
        "  \t",
        "\\",
        "#include \"a.h\"",
        "#include <b.h>",
        "#pragma once",
        "/*",
        "*/",
        "//",
        "\"",
        "'",
        "{",
        "}",
        "\r",
        "#if 0",
        "#endif",
        "#  include \"c.h\"",
    };
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    // Between 0 and 24 pieces are joined with no separator, so pieces fuse into longer tokens and
    // the text often ends without a line feed.
    std::uniform_int_distribution<int> length(0, 24);
    std::string text;
    for (int i = length(random); i > 0; --i) {
        text += kPieces[piece(random)];
    }
    return text;
}

TEST(LineScannerTest, RandomTextsGiveWhatTheOldPassesGive) {
    // A fixed seed makes every round, and so any failing text, the same on each run.
    std::mt19937 random(20261213);
    for (int round = 0; round < 4000; ++round) {
        const std::string raw = RandomText(random);
        const Scanned scanned = ScanText(raw);
        const oldpasses::Reduced old = oldpasses::Reduce(raw);
        ASSERT_EQ(scanned.kept, old.kept) << "raw: " << raw;
        ASSERT_EQ(NamesOf(scanned.result), old.includeNames) << "raw: " << raw;
        ASSERT_EQ(scansupport::WithLineDirectives(scanned.kept, scanned.result.linePoints, "p.h"),
                  oldpasses::Annotate(raw, old.kept, "p.h"))
            << "raw: " << raw;
        // An include's offset is the size of what is kept of the lines before it.
        for (const IncludeRecord& include : scanned.result.includes) {
            std::size_t lineStart = 0;
            for (std::size_t line = 1; line < include.rawLine; ++line) {
                lineStart = raw.find('\n', lineStart) + 1;
            }
            // The old passes reduce only the lines before the include, and the size of what they
            // keep must be the record's offset. For "int a;\n\n" followed by an include, the
            // prefix keeps "int a;\n", which gives 7.
            ASSERT_EQ(include.keptOffset, oldpasses::Reduce(raw.substr(0, lineStart)).kept.size())
                << "raw: " << raw;
        }
    }
}

// Whether every brace and semicolon before `end` stands on a line that starts with "//", or
// with '*' and holds no "*/".
bool MarksOnlyInCommentLines(const std::string& raw, std::size_t end) {
    // Checks each whole line that starts before end, up to its line feed or the end of raw.
    std::size_t lineStart = 0;
    while (lineStart < end) {
        const std::size_t lineEnd = std::min(raw.find('\n', lineStart), raw.size());
        const std::string line = raw.substr(lineStart, lineEnd - lineStart);
        const std::size_t first = line.find_first_not_of(" \t");
        // A line counts as a comment line when its first non-blank bytes are "//", or it starts
        // with '*' and does not close a block comment, as the " * b;" mark does.
        const bool commentLine =
            first != std::string::npos &&
            (line.compare(first, 2, "//") == 0 ||
             (line[first] == '*' && line.find("*/") == std::string::npos));
        if (line.find_first_of(";{") != std::string::npos && !commentLine) {
            return false;
        }
        lineStart = lineEnd + 1;
    }
    return true;
}

// Leading contexts lex at most up to the last include line, and only from a brace or a
// semicolon that may stand in code (a declaration ends with one): the kept text and the
// records are those of no lexing at all, with the brace depth and afterCode of the whole
// lexing, except that before any such brace or semicolon nothing counts as code.
TEST(LineScannerTest, LeadingContextsGiveTheWholeLexingsCodeAndBraces) {
    // Where lexing starts, and comments that hide code or a semicolon.
    const char* const marks[] = {"\n#define X \"/*\"\n", "/* c; */", "\n#endif /* G */\n", "*/ x",
                                 "\nint c;\n", "{ int b;", ";", "\n// a; {\n", "\n * b;\n"};
    std::mt19937 random(20261214);
    std::uniform_int_distribution<std::size_t> mark(0, std::size(marks) - 1);
    for (int round = 0; round < 4000; ++round) {
        // Two marks set between random texts move where lexing may begin, and hide braces and
        // semicolons behind comments.
        const std::string raw = RandomText(random) + marks[mark(random)] + RandomText(random) +
                                marks[mark(random)] + RandomText(random);
        for (const bool lax : {false, true}) {
            // Plain turns both lexing options off, leading turns on the fourth and whole the
            // third. Leading must match plain in text, names and offsets, and whole in context.
            const Scanned plain = ScanText(raw, {IncludeMode::DEFAULT, lax, false, false});
            const Scanned leading = ScanText(raw, {IncludeMode::DEFAULT, lax, false, true});
            const Scanned whole = ScanText(raw, {IncludeMode::DEFAULT, lax, true, false});
            ASSERT_EQ(leading.kept, plain.kept) << "raw: " << raw;
            ASSERT_EQ(NamesOf(leading.result), NamesOf(plain.result)) << "raw: " << raw;
            // Equal counts keep the indexing below within range.
            ASSERT_EQ(leading.result.includes.size(), whole.result.includes.size());
            for (std::size_t at = 0; at < leading.result.includes.size(); ++at) {
                const IncludeRecord& got = leading.result.includes[at];
                const IncludeRecord& expected = whole.result.includes[at];
                ASSERT_EQ(got.keptOffset, plain.result.includes[at].keptOffset) << "raw: " << raw;
                const bool exact = got.context.afterCode == expected.context.afterCode &&
                                   got.context.braceDepth == expected.context.braceDepth;
                // A context that differs from the whole lexing passes only as no code and depth
                // zero, with every brace and semicolon before the include on a comment-looking
                // line.
                ASSERT_TRUE(exact || (!got.context.afterCode && got.context.braceDepth == 0 &&
                                      MarksOnlyInCommentLines(raw, got.rawOffset)))
                    << "raw: " << raw;
            }
        }
    }
}

}  // namespace
