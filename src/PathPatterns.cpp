/*
 * Parses the --inline and --keep patterns into path segments once, then matches path texts by
 * comparing each pattern's segments with the path's last segments, one segment at a time with "*"
 * wildcards. The constructor records each kept pattern's place in the list given. Matches and
 * MarkMatches each split the path, then test every stored pattern through PatternMatches, which
 * lines the segments up and hands each pair to SegmentMatches.
 */
#include "PathPatterns.h"

#include <algorithm>

namespace {

// The segments of a path text; empty ones (from "//" or a leading "/") and "." are left out.
std::vector<std::string_view> SegmentsOf(std::string_view text) {
    std::vector<std::string_view> segments;
    std::size_t start = 0;
    // `<=` lets the text after the last "/" count as a segment; the loop ends once start passes
    // the end. Example: "a//./b" gives "a", "b".
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('/', start), text.size());
        const std::string_view segment = text.substr(start, end - start);
        if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    return segments;
}

}  // namespace

PathPatterns::PathPatterns(const std::vector<std::string>& patterns) {
    for (const std::string& text : patterns) {
        Pattern pattern;
        // The place is taken from the address within the vector, so it stays the index in the list
        // given even when segment-less patterns are dropped; MarkMatches' `matched` lines up with
        // the caller's list.
        pattern.given = static_cast<std::size_t>(&text - patterns.data());
        // Checked on the raw text, since SegmentsOf drops the empty first segment a leading "/"
        // makes.
        pattern.anchored = !text.empty() && text.front() == '/';
        for (const std::string_view segment : SegmentsOf(text)) {
            pattern.segments.emplace_back(segment);
        }
        // A pattern without a segment ("", "/", ".") would match every file.
        if (!pattern.segments.empty()) {
            patterns_.push_back(std::move(pattern));
        }
    }
}

bool PathPatterns::Matches(std::string_view path) const {
    if (patterns_.empty()) {
        return false;
    }
    const bool absolute = !path.empty() && path.front() == '/';
    const std::vector<std::string_view> segments = SegmentsOf(path);
    return std::any_of(patterns_.begin(), patterns_.end(), [&](const Pattern& pattern) {
        return PatternMatches(pattern, segments, absolute);
    });
}

bool PathPatterns::MarkMatches(std::string_view path, std::vector<bool>& matched) const {
    const bool absolute = !path.empty() && path.front() == '/';
    const std::vector<std::string_view> segments = SegmentsOf(path);
    bool any = false;
    for (const Pattern& pattern : patterns_) {
        if (PatternMatches(pattern, segments, absolute)) {
            // `matched` is indexed by place in the list given, so it needs an entry for every
            // pattern given; a dropped pattern's entry is never set.
            matched[pattern.given] = true;
            any = true;
        }
    }
    return any;
}

bool PathPatterns::PatternMatches(const Pattern& pattern,
                                  const std::vector<std::string_view>& segments, bool absolute) {
    if (pattern.segments.size() > segments.size()) {
        return false;
    }
    // Example: "/src/a.h" matches the path "/src/a.h" but not "/x/src/a.h" or "src/a.h".
    if (pattern.anchored && (!absolute || pattern.segments.size() != segments.size())) {
        return false;
    }
    // The pattern lines up with the path's tail: "common/hash.h" against "lib/common/hash.h"
    // starts at segment 1.
    const std::size_t first = segments.size() - pattern.segments.size();
    return std::equal(pattern.segments.begin(), pattern.segments.end(),
                      segments.begin() + static_cast<std::ptrdiff_t>(first),
                      [](const std::string& wanted, std::string_view segment) {
                          return SegmentMatches(segment, wanted);
                      });
}

// On a mismatch after a "*", the star takes one more character and matching resumes just past it.
// Example: "a*c" on "abc" matches "a", notes the star, misses "b" against "c", lets the star take
// "b", matches "c", and returns true.
bool PathPatterns::SegmentMatches(std::string_view segment, std::string_view pattern) {
    // Greedy matching with one point to return to: the last "*" seen.
    std::size_t at = 0;
    std::size_t wanted = 0;
    std::size_t starAt = std::string_view::npos;
    std::size_t resumeAt = 0;
    while (at < segment.size()) {
        if (wanted < pattern.size() && pattern[wanted] == '*') {
            starAt = wanted++;
            resumeAt = at;
        } else if (wanted < pattern.size() && pattern[wanted] == segment[at]) {
            ++wanted;
            ++at;
        } else if (starAt != std::string_view::npos) {
            wanted = starAt + 1;
            at = ++resumeAt;
        } else {
            return false;
        }
    }
    // Trailing stars match nothing, so "a*" matches "a".
    while (wanted < pattern.size() && pattern[wanted] == '*') {
        ++wanted;
    }
    return wanted == pattern.size();
}
