#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "LineScanner.h"

namespace {

// One raw text and the kept text its scan must leave.
struct PassCase {
    std::string input;
    std::string expected;
};

// The text a file keeps after the scan.
std::string Kept(const std::string& raw) {
    // KeptText is given the same raw text that the result was scanned from, with Scan's default
    // options.
    return LineScanner::KeptText(raw, LineScanner::Scan(raw));
}

// Every kept line ends with a line feed, so "a", a blank, a line of spaces and an unterminated "b"
// keep "a\nb\n". After a line ending in a backslash, exactly one following blank line is kept.
TEST(LineReductionTest, BlankLinesAreOnlySpaceAndTabLines) {
    const PassCase cases[] = {
        {"", ""},
        {"\n\n \t\n", ""},
        {"a\n\n  \nb", "a\nb\n"},
        {"  a  \n", "  a  \n"},
        // A carriage return, form feed or vertical tab makes a line non-blank.
        {"a\r\n\r\nb\r\n", "a\r\n\r\nb\r\n"},
        {"\f\n\v\n", "\f\n\v\n"},
        // The blank line that ends a continued line stays; the next one goes.
        {"#define X \\\n  1\n\nint y;\n", "#define X \\\n  1\nint y;\n"},
        {"#define X \\\n\n\nint y;\n", "#define X \\\n\nint y;\n"},
        {"#define X \\\r\n\t\r\n", "#define X \\\r\n\t\r\n"},
        {"#define X \\\r\n\t\n\n", "#define X \\\r\n\t\n"},
    };
    for (const PassCase& c : cases) {
        EXPECT_EQ(Kept(c.input), c.expected) << "input: " << c.input;
    }
}

TEST(LineReductionTest, EveryLineHoldingPragmaOnceIsDropped) {
    const PassCase cases[] = {
        {"#pragma once\nint a;\n", "int a;\n"},
        {"  #pragma once // guard\r\n", ""},
        {"// #pragma once\n", ""},
        {"#pragma  once\n", "#pragma  once\n"},
        {"#pragma ONCE\n", "#pragma ONCE\n"},
        {"int a;", "int a;\n"},
    };
    for (const PassCase& c : cases) {
        EXPECT_EQ(Kept(c.input), c.expected) << "input: " << c.input;
    }
}

// The name is the quoted text after "#include", up to the next quote or the line end. So an
// unclosed quote keeps a trailing carriage return, and a quote in a later comment counts. A space
// after '#', or no quote after the keyword, finds nothing.
TEST(LineReductionTest, FindsTheQuotedTextOfIncludeLines) {
    struct Case {
        std::string line;
        bool found;
        std::string text;
    };
    const Case cases[] = {
        {"#include \"a.h\"", true, "a.h"},
        {"  #include \"../core/x.h\" // note", true, "../core/x.h"},
        {"int x; #include \"a.h\"", true, "a.h"},
        {"// #include \"a.h\"", true, "a.h"},
        {"#include \"a.h\"\r", true, "a.h"},
        {"#include \"open.h\r", true, "open.h\r"},
        {"#include \"\"", true, ""},
        {"#include <vector> // see \"b.h\"", true, "b.h"},
        {"#include <vector>", false, ""},
        {"# include \"a.h\"", false, ""},
        {"\"a.h\" #include", false, ""},
        {"#define INC #include", false, ""},
    };
    for (const Case& c : cases) {
        const ScanResult scanned = LineScanner::Scan(c.line);
        // ASSERT, so that a missing record ends the case before includes[0] is read.
        ASSERT_EQ(scanned.includes.size(), c.found ? 1u : 0u) << "line: " << c.line;
        if (c.found) {
            EXPECT_EQ(scanned.includes[0].name, c.text) << "line: " << c.line;
            // A found include line is dropped whole, comment and all.
            EXPECT_EQ(LineScanner::KeptText(c.line, scanned), "") << "line: " << c.line;
        }
    }
}

}  // namespace
