#include <gtest/gtest.h>

#include <string>

#include "LineDirectives.h"
#include "LineScanner.h"
#include "support/ScanSupport.h"

namespace {

TEST(LineDirectivesTest, MarksEachRunOfKeptLinesWithItsRawLine) {
    const struct {
        std::string raw;
        std::string content;
        std::string annotated;
    } cases[] = {
        {"", "", ""},
        {"a\nb\n", "a\nb\n", "#line 1 \"p.h\"\na\nb\n"},
        {"#pragma once\n\nint a;\n", "int a;\n", "#line 3 \"p.h\"\nint a;\n"},
        {"a\n\nb\nc\n#include \"x.h\"\nd\n", "a\nb\nc\nd\n",
         "#line 1 \"p.h\"\na\n#line 3 \"p.h\"\nb\nc\n#line 6 \"p.h\"\nd\n"},
        // Equal lines are matched in order.
        {"x\n\nx\nx\n", "x\nx\nx\n", "#line 1 \"p.h\"\nx\n#line 3 \"p.h\"\nx\nx\n"},
        // Carriage returns belong to the lines on both sides.
        {"a\r\n\r\n\nb\r\n", "a\r\n\r\nb\r\n", "#line 1 \"p.h\"\na\r\n\r\n#line 4 \"p.h\"\nb\r\n"},
        // A kept blank line whose dropped twin stands earlier is numbered there; the line
        // after it, which no dropped line can equal, is numbered right again.
        {"int a;\n\n#pragma once \\\n\nint b;\n", "int a;\n\nint b;\n",
         "#line 1 \"p.h\"\nint a;\n\n#line 5 \"p.h\"\nint b;\n"},
    };
    for (const auto& c : cases) {
        const ScanResult scanned = scansupport::ScanAndSettle(c.raw);
        const std::string kept = LineScanner::KeptText(c.raw, scanned);
        EXPECT_EQ(kept, c.content) << "raw: " << c.raw;
        EXPECT_EQ(scansupport::WithLineDirectives(kept, scanned.linePoints, "p.h"), c.annotated)
            << "raw: " << c.raw;
    }
}

TEST(LineDirectivesTest, EscapesBackslashesAndQuotesOfThePath) {
    EXPECT_EQ(LineDirectives::Directive(12, "dir\\we\"ird.h"), "#line 12 \"dir\\\\we\\\"ird.h\"\n");
    EXPECT_EQ(LineDirectives::Directive(1, "/abs/a b.h"), "#line 1 \"/abs/a b.h\"\n");
}

}  // namespace
