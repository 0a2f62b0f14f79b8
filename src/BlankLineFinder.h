#pragma once

#include <cstddef>
#include <string_view>

// The lines of a stretch of text that the scan neither lexes nor searches for directives: of
// them only the blank lines it drops need a look of their own, and the rest only need their
// line feeds counted. A line is blank when nothing but ' ' and '\t' stands before its line
// feed, and dropped unless the line before it continues on it (ends with a backslash, before
// an optional '\r').
//
// The text is looked at 64 bytes at a time with vector compares: a dropped line's line feed
// follows a blank or a line feed, and blocks without such a line feed (most of them) cost a
// few instructions per 16 bytes, where a line-by-line walk costs a search and a few tests per
// line.
class BlankLineFinder {
public:
    // The lines that end with a line feed in [from, to) of `text`; `from` is where a line
    // starts (0 or just after a line feed). Nothing when `to` is not after `from`.
    BlankLineFinder(std::string_view text, std::size_t from, std::size_t to);

    // The next dropped line, as its first byte and the byte after its line feed, in text
    // order; false once none is left.
    bool Next(std::size_t& start, std::size_t& next);

    // Only once Next has returned false: the number of line feeds in [from, to), and where
    // the line after the last of them starts (`from` when there is none).
    std::size_t LineFeeds() const { return lineFeeds_; }
    std::size_t End() const { return end_; }

private:
    void LookAtBlocks();
    void Finish();

    std::string_view text_;
    const std::size_t from_;
    const std::size_t to_;
    // Whether the processor has 32-byte vectors.
    const bool wide_;
    // The next block starts at at_; the one looked at last started at base_, and its line
    // feeds that may end a dropped line, not yet passed, are the bits of candidates_.
    std::size_t at_;
    std::size_t base_ = 0;
    unsigned long long candidates_ = 0;
    std::size_t lineFeeds_ = 0;
    std::size_t end_;
};
