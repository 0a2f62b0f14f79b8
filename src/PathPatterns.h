#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The file patterns of --inline and --keep. A pattern matches a path that equals it or ends
// with it at a "/" boundary ("optab.h" matches "src/optab.h", "common/hash.h" matches
// "lib/common/hash.h"); "*" matches any run of characters inside one segment. A pattern
// that begins with "/" must match the whole path.
class PathPatterns {
public:
    PathPatterns() = default;
    explicit PathPatterns(const std::vector<std::string>& patterns);

    bool Empty() const { return patterns_.empty(); }
    // Whether any pattern matches the path text.
    bool Matches(std::string_view path) const;
    // Sets matched[i] for each pattern i of the list given that matches the path text;
    // `matched` has one entry per pattern given. Whether any matched.
    bool MarkMatches(std::string_view path, std::vector<bool>& matched) const;

    // One segment against one pattern segment.
    static bool SegmentMatches(std::string_view segment, std::string_view pattern);

private:
    struct Pattern {
        bool anchored = false;  // began with "/": the whole path must match
        std::vector<std::string> segments;
        std::size_t given = 0;  // its place in the list given
    };
    static bool PatternMatches(const Pattern& pattern,
                               const std::vector<std::string_view>& segments, bool absolute);
    std::vector<Pattern> patterns_;
};
