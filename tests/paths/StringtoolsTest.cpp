/*
 * Checks the string helpers in Waypath::Internal::Stringtools: character counting and search,
 * byte-wise reversal, and lowering by ToLower and LowerByte.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Waypath.h"

namespace Stringtools = Waypath::Internal::Stringtools;

namespace {

TEST(Stringtools, CountAndContain) {
    EXPECT_EQ(Stringtools::CountChar("/a/b/", '/'), 3u);
    EXPECT_EQ(Stringtools::CountChar("", '/'), 0u);
    EXPECT_EQ(Stringtools::CountChar("aAa", 'a'), 2u);
    EXPECT_TRUE(Stringtools::ContainsChar("a.b", '.'));
    EXPECT_FALSE(Stringtools::ContainsChar("ab", '.'));
    EXPECT_FALSE(Stringtools::ContainsChar("", '.'));
    // The string is built with an explicit length of 3, so the embedded NUL is part of the
    // searched text.
    EXPECT_TRUE(Stringtools::ContainsChar(std::string("a\0b", 3), '\0'));
}

TEST(Stringtools, Reverse) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"", ""}, {"a", "a"}, {"ab", "ba"}, {"a.tar.gz", "zg.rat.a"}, {"\xC4x", "x\xC4"}};
    for (const auto& [input, expected] : rows) {
        SCOPED_TRACE("\"" + input + "\"");
        EXPECT_EQ(Stringtools::Reverse(input), expected);
    }
}

TEST(Stringtools, ToLowerChangesExactlyAsciiCapitalsAndThreeLatin1Bytes) {
    EXPECT_EQ(Stringtools::ToLower("ABC/xyz"), "abc/xyz");
    EXPECT_EQ(Stringtools::ToLower(""), "");

    // The expected changes are A–Z to a–z plus three bytes above 0x7F. All 256 byte values are
    // pushed through both ToLower and LowerByte, and every byte not in this map must come back
    // unchanged.
    std::map<unsigned char, unsigned char> changed = {{0xC4, 0xE4}, {0xD6, 0xF6}, {0xDC, 0xFC}};
    for (unsigned char c = 'A'; c <= 'Z'; ++c) {
        changed[c] = static_cast<unsigned char>(c - 'A' + 'a');
    }
    std::string everyByte;
    for (int byte = 0; byte < 256; ++byte) {
        everyByte.push_back(static_cast<char>(byte));
    }
    const std::string lowered = Stringtools::ToLower(everyByte);
    ASSERT_EQ(lowered.size(), everyByte.size());
    for (int byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE("byte " + std::to_string(byte));
        const auto it = changed.find(static_cast<unsigned char>(byte));
        const unsigned char expected =
            it == changed.end() ? static_cast<unsigned char>(byte) : it->second;
        EXPECT_EQ(static_cast<unsigned char>(lowered[byte]), expected);
        EXPECT_EQ(static_cast<unsigned char>(Stringtools::LowerByte(static_cast<char>(byte))),
                  expected);
    }
}

}  // namespace
