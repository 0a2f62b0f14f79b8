#pragma once

#include <cstddef>
#include <string_view>

#include "LineText.h"

// Sifts a stretch of text for the places the line scan must look at when it does not lex: the
// blank lines it drops and the hash marks (where "#include" or "#pragma once" may start). All
// other lines are kept as they stand, and only their line feeds need counting. A line is blank
// when nothing but ' ' and '\t' stands before its line feed, and dropped unless the line
// before it continues on it (ends with a backslash, before an optional '\r').
//
// The text is sifted 64 bytes at a time with vector compares: a dropped line's line feed
// follows a blank or a line feed, and a block with no such line feed and no hash mark (most
// of them) costs a few instructions per 16 bytes, where a line-by-line walk costs a search and
// a few tests per line.
class LineSieve {
public:
    // The vectors that look at the text: the widest the processor has, or 16 bytes wide, as
    // on processors without wider ones (for the tests).
    enum class Vectors { WIDEST, NARROW };

    // The text is sifted in blocks of kBlock bytes: one 64-bit mask holds a block's candidates.
    static constexpr std::size_t kBlock = 64;

    struct Found {
        enum class Kind { BLANK, HASH };
        Kind kind = Kind::BLANK;
        // BLANK: the dropped line, from its first byte to after its line feed. HASH: the
        // hash mark, at `start`.
        std::size_t start = 0;
        std::size_t next = 0;
    };

    // The lines that end with a line feed in [from, to) of `text`, and the hash marks in it;
    // `from` is where a line starts (0 or just after a line feed). Nothing when `to` is not
    // after `from`.
    LineSieve(std::string_view text, std::size_t from, std::size_t to,
              Vectors vectors = Vectors::WIDEST);

    // The first place at or after `from` where `text` holds `first` or `second`, or npos: one
    // pass with the widest vectors, where a search for each would pass the text between them
    // twice.
    static std::size_t FindEither(std::string_view text, std::size_t from, char first, char second,
                                  Vectors vectors = Vectors::WIDEST);

    // The next dropped line or hash mark, in text order; false once none is left. Inline: it
    // runs once for each of them, in the caller's loop.
    bool Next(Found& found) {
        while (true) {
            if (pending_ == 0) {
                if (at_ >= to_) {
                    Finish();
                    return false;
                }
                FillWindow();
                continue;
            }
            const auto block = static_cast<std::size_t>(__builtin_ctz(pending_));
            unsigned long long& candidates = candidates_[block];
            const std::size_t at = windowStart_ + block * kBlock +
                                   static_cast<std::size_t>(__builtin_ctzll(candidates));
            candidates &= candidates - 1;
            if (candidates == 0) {
                pending_ &= pending_ - 1;
            }
            if (text_[at] == '#') {
                found = {Found::Kind::HASH, at, at + 1};
                return true;
            }
            if (EndsDroppedLine(at, found)) {
                return true;
            }
        }
    }

    // The line feeds in [from, at), where `at` is the last place Next found (a hash mark, or
    // the line feed that ends a blank line), or at or after `to` once it has returned false.
    std::size_t LineFeedsBefore(std::size_t at) const;

    // Once Next has returned false: where the line after the last line feed in [from, to)
    // starts (`from` when there is none).
    std::size_t End() const { return end_; }

private:
    // The blocks of 64 bytes sifted at a time: the most that the bits of pending_ hold, so
    // that a file of a few kilobytes takes few windows.
    static constexpr std::size_t kWindow = 32;

    // The line feed at `lineFeed` ends a blank line when only blanks stand between it and the
    // line feed before it (or the start of the text); `from` starts a line, so the walk stays
    // in the stretch.
    bool EndsDroppedLine(std::size_t lineFeed, Found& found) const {
        std::size_t lineStart = lineFeed;
        while (lineStart > 0 && (text_[lineStart - 1] == ' ' || text_[lineStart - 1] == '\t')) {
            --lineStart;
        }
        if ((lineStart > 0 && text_[lineStart - 1] != '\n') ||
            LineText::ContinuesInto(text_, lineStart)) {
            return false;
        }
        found = {Found::Kind::BLANK, lineStart, lineFeed + 1};
        return true;
    }
    void FillWindow();
    void Finish();

    std::string_view text_;
    const std::size_t from_;
    const std::size_t to_;
    // Whether the processor has 32-byte vectors.
    const bool wide_;
    // The next window starts at at_. The one sifted last starts at windowStart_ and holds
    // windowBlocks_ blocks; bit b of pending_ tells that its block b holds candidates not yet
    // passed: the line feeds that may end a dropped line and the hash marks, as the bits of
    // candidates_[b]. For such a block, its line feeds are the bits of lineFeedBits_[b], and
    // lineFeedsBefore_[b] counts the line feeds in [from, its start);
    // lineFeedsBefore_[windowBlocks_] counts them up to at_ (or `to`).
    std::size_t at_;
    std::size_t windowStart_ = 0;
    std::size_t windowBlocks_ = 0;
    unsigned pending_ = 0;
    // Only what a window writes is read, but for lineFeedsBefore_[0] before the first one.
    unsigned long long candidates_[kWindow];
    unsigned long long lineFeedBits_[kWindow];
    std::size_t lineFeedsBefore_[kWindow + 1];
    std::size_t end_;
};
