#pragma once

#include <cstddef>
#include <string_view>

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

    // The next dropped line or hash mark, in text order; false once none is left.
    bool Next(Found& found);

    // The line feeds in [from, at), where `at` is the last place Next found (a hash mark, or
    // the line feed that ends a blank line), or at or after `to` once it has returned false.
    std::size_t LineFeedsBefore(std::size_t at) const;

    // Once Next has returned false: where the line after the last line feed in [from, to)
    // starts (`from` when there is none).
    std::size_t End() const { return end_; }

private:
    // The blocks of 64 bytes sifted at a time.
    static constexpr std::size_t kWindow = 16;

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
    unsigned long long candidates_[kWindow] = {};
    unsigned long long lineFeedBits_[kWindow] = {};
    std::size_t lineFeedsBefore_[kWindow + 1] = {};
    std::size_t end_;
};
