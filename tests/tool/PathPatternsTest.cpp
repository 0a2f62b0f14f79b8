/*
 * Checks that PathPatterns matches a path when a pattern equals its final "/"-separated segments,
 * with "*" kept inside one segment and a leading "/" tying the pattern to the whole path. A set of
 * patterns matches when any one of them does. The case list also shows that "." and doubled
 * slashes in a pattern do not change what it matches.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PathPatterns.h"

namespace {

// One row: a single pattern, a path, and whether that pattern alone must match the path.
struct PatternCase {
    std::string pattern;
    std::string path;
    bool matches;
};

TEST(PathPatternsTest, MatchesWholeSegmentsFromTheEnd) {
    // The last two rows show that an empty pattern and a lone "/" match nothing, not even "/a.h".
    const std::vector<PatternCase> cases = {
        {"optab.h", "src/optab.h", true},
        {"optab.h", "optab.h", true},
        {"optab.h", "/abs/src/optab.h", true},
        {"tab.h", "src/optab.h", false},  // not at a "/" boundary
        {"common/hash.h", "lib/common/hash.h", true},
        {"common/hash.h", "lib/uncommon/hash.h", false},
        {"lib/common/hash.h", "common/hash.h", false},  // longer than the path
        {"*.inl", "src/json_value.inl", true},
        {"*.inl", "src/json.inl.h", false},
        {"h*.c", "deps/hash.c", true},
        {"src/*.h", "src/a.h", true},
        {"src/*.h", "src/sub/a.h", false},  // "*" stays inside one segment
        {"*/a.h", "src/sub/a.h", true},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXcYb", false},
        {"**", "anything", true},
        {"/abs/a.h", "/abs/a.h", true},
        {"/abs/a.h", "/top/abs/a.h", false},  // anchored: the whole path
        {"/abs/a.h", "abs/a.h", false},
        {"./gen//config.h", "build/gen/config.h", true},
        {"", "a.h", false},
        {"/", "/a.h", false},
    };
    for (const PatternCase& c : cases) {
        // Each row builds its own one-pattern set, so a failure names the exact pattern and path
        // that disagreed.
        EXPECT_EQ(PathPatterns({c.pattern}).Matches(c.path), c.matches)
            << "pattern \"" << c.pattern << "\" path \"" << c.path << "\"";
    }
}

TEST(PathPatternsTest, AnyPatternOfSeveralMatches) {
    const PathPatterns patterns({"a.h", "gen/*.h"});
    EXPECT_TRUE(patterns.Matches("x/a.h"));
    EXPECT_TRUE(patterns.Matches("out/gen/config.h"));
    EXPECT_FALSE(patterns.Matches("gen/config.hpp"));
    // A set built with no patterns matches no path.
    EXPECT_FALSE(PathPatterns().Matches("a.h"));
}

}  // namespace
