/*
 * Checks the Argl::StringTools helpers against tables of inputs and expected results. IsNumeric
 * and ParseNumber accept the same number forms that free inference turns into IntValue and
 * FloatValue in ArgloomParserTest. Replace, SplitString and ToLower are tried on edge inputs such
 * as empty patterns, empty pieces and bytes outside ASCII.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Argloom.h"

namespace {

using Argl::StringTools;

TEST(ArglStringTools, IsNumericAcceptsOnlySignDigitsAndOneLateDecimalPoint) {
    struct Case {
        std::string text;
        bool allowDecimalPoint;
        bool numeric;
    };
    // A sign is only a leading '-', and a point needs a digit before it but none after, so "1."
    // passes while ".5" and "-.5" fail. With allowDecimalPoint false, "15" passes but "1.5" does
    // not.
    const std::vector<Case> cases = {
        {"12", true, true},   {"-12", true, true},    {"1.5", true, true},  {"-1.5", true, true},
        {"1.", true, true},   {"007", true, true},    {"0", true, true},    {"", true, false},
        {"-", true, false},   {".5", true, false},    {"-.5", true, false}, {"+1", true, false},
        {"1e5", true, false}, {"1.2.3", true, false}, {"1-2", true, false}, {" 1", true, false},
        {"1 ", true, false},  {"--1", true, false},   {"-.", true, false},  {"1.5", false, false},
        {"15", false, true},  {"1\xb9", true, false},  // a byte above 0x7f is never a digit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\", allowDecimalPoint " +
                     (c.allowDecimalPoint ? "true" : "false"));
        EXPECT_EQ(StringTools::IsNumeric(c.text, c.allowDecimalPoint), c.numeric);
    }
}

TEST(ArglStringTools, ParseNumberTellsIntegersFromDecimalsAndFailsOutOfRange) {
    struct Case {
        std::string text;
        bool ok;
        bool isInt;
        long double number;
    };
    // Integers are texts without a point that fit in signed 64 bits. "2." is a decimal with value
    // 2. A value one past either end fails rather than falling back to a decimal.
    const std::vector<Case> cases = {
        {"42", true, true, 42.0L},
        {"4.25", true, false, 4.25L},
        {"2.", true, false, 2.0L},
        {"-7", true, true, -7.0L},
        {"007", true, true, 7.0L},
        {"9223372036854775807", true, true, 9223372036854775807.0L},
        {"-9223372036854775808", true, true, -9223372036854775808.0L},
        {"9223372036854775808", false, false, 0},
        {"-9223372036854775809", false, false, 0},
        {"1" + std::string(5000, '0') + ".5", false, false, 0},
        {"", false, false, 0},
        {"abc", false, false, 0},
        {"-", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("text \"" + c.text.substr(0, 40) + "\"");
        // Both outputs start with values a correct call must change: isInt is the opposite of the
        // expected flag and number is -1, so a call that leaves them untouched is caught.
        bool isInt = !c.isInt;
        long double number = -1.0L;
        ASSERT_EQ(StringTools::ParseNumber(c.text, isInt, number), c.ok);
        if (c.ok) {
            EXPECT_EQ(isInt, c.isInt);
            EXPECT_EQ(number, c.number);
        } else {
            EXPECT_EQ(number, -1.0L) << "out-argument written on failure";
        }
    }
}

TEST(ArglStringTools, ReplaceDoesNotOverlapOrRescanReplacements) {
    // Each match is replaced once and scanning resumes after the inserted text. So "aaaa" with
    // "aa" to "a" gives "aa", not "a", and "aXa" with "a" to "aa" ends instead of looping.
    EXPECT_EQ(StringTools::Replace("banana", 'a', "xy"), "bxynxynxy");
    EXPECT_EQ(StringTools::Replace("aaaa", "aa", "a"), "aa");
    // An empty pattern leaves the text unchanged.
    EXPECT_EQ(StringTools::Replace("abc", "", "zz"), "abc");
    EXPECT_EQ(StringTools::Replace("aXa", "a", "aa"), "aaXaa");
    EXPECT_EQ(StringTools::Replace("", "a", "b"), "");
}

TEST(ArglStringTools, SplitStringKeepsEmptyPieces) {
    using List = std::vector<std::string>;
    // A leading or trailing separator yields an empty piece, and an empty separator splits into
    // single characters. An empty input yields no pieces at all, not one empty piece.
    EXPECT_EQ(StringTools::SplitString("a,b,", ','), (List{"a", "b", ""}));
    EXPECT_EQ(StringTools::SplitString(",a,,b", ","), (List{"", "a", "", "b"}));
    EXPECT_EQ(StringTools::SplitString("abc", ""), (List{"a", "b", "c"}));
    EXPECT_EQ(StringTools::SplitString("", ','), List{});
    EXPECT_EQ(StringTools::SplitString("a::b::::c", "::"), (List{"a", "b", "", "c"}));
    EXPECT_EQ(StringTools::SplitString("abc", "x"), (List{"abc"}));
}

TEST(ArglStringTools, ToLowerTouchesAsciiCapitalsAndThreeLatin1Capitals) {
    EXPECT_EQ(StringTools::ToLower("ABC xyz 09"), "abc xyz 09");
    // These neighbours of the capital and small letter ranges must stay as they are.
    EXPECT_EQ(StringTools::ToLower("@[`{"), "@[`{");
    // Bytes above 0x7f are handled one at a time; of these four, three change and the last is
    // kept.
    EXPECT_EQ(StringTools::ToLower("\xc4\xd6\xdc\xc5"), "\xe4\xf6\xfc\xc5");
    // UTF-8 is not decoded: the two bytes of a capital A with diaeresis stay as they are.
    EXPECT_EQ(StringTools::ToLower("\xc3\x84"), "\xc3\x84");
}

}  // namespace
