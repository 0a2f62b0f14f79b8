/*
 * Holds LineSieve to two plain walks. ByLines goes through the text a line at a time and reports
 * each '#' byte and each blank line not continued from the line above, counting the line feeds
 * before each. BySieve collects what the sieve yields through Next and LineFeedsBefore into the
 * same Sifted form. ExpectSameAsByLines compares the two, as Describe strings, for every line
 * start as from, a set of ends and both vector widths. FindEither is checked against a
 * byte-by-byte search.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "LineSieve.h"

namespace {

using Kind = LineSieve::Found::Kind;

// What a sieve reports, with the line feeds before each place it found.
struct Sifted {
    // One place found: next is one past its end (past the line feed for a blank line), and
    // lineFeedsBefore counts the line feeds from `from` up to the place.
    struct Place {
        Kind kind;
        std::size_t start;
        std::size_t next;
        std::size_t lineFeedsBefore;
        bool operator==(const Place& other) const {
            return kind == other.kind && start == other.start && next == other.next &&
                   lineFeedsBefore == other.lineFeedsBefore;
        }
    };
    std::vector<Place> places;
    std::size_t lineFeeds = 0;
    std::size_t end = 0;
};

// Flattened into one string, so a failing ASSERT_EQ prints both results whole.
std::string Describe(const Sifted& sifted) {
    std::string text;
    for (const Sifted::Place& place : sifted.places) {
        text += (place.kind == Kind::BLANK ? "blank " : "hash ") + std::to_string(place.start) +
                "-" + std::to_string(place.next) + "/" + std::to_string(place.lineFeedsBefore) +
                " ";
    }
    return text + "lineFeeds " + std::to_string(sifted.lineFeeds) + " end " +
           std::to_string(sifted.end);
}

Sifted BySieve(std::string_view text, std::size_t from, std::size_t to,
               LineSieve::Vectors vectors) {
    Sifted sifted;
    LineSieve sieve(text, from, to, vectors);
    LineSieve::Found found;
    while (sieve.Next(found)) {
        // A blank is counted at its own line feed, next - 1, and a hash at its byte. For the blank
        // line at 2 in "a\n\nb\n" from 0, that gives 1, as ByLines counts it.
        const std::size_t place = found.kind == Kind::BLANK ? found.next - 1 : found.start;
        sifted.places.push_back(
            {found.kind, found.start, found.next, sieve.LineFeedsBefore(place)});
    }
    // max(from, to), so an end before from counts nothing, as ByLines does by clamping.
    sifted.lineFeeds = sieve.LineFeedsBefore(std::max(from, to));
    sifted.end = sieve.End();
    return sifted;
}

// A line continues when its last byte, or the byte before one final carriage return, is a
// backslash; a trailing space or a second carriage return stops it.
bool EndsWithBackslash(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return !line.empty() && line.back() == '\\';
}

// The same, a byte and a line at a time.
Sifted ByLines(std::string_view text, std::size_t from, std::size_t to) {
    // Clamps `to` into the range from `from` to text.size().
    to = std::max(from, std::min(to, text.size()));
    Sifted sifted;
    // end moves only past whole lines, so an unterminated last line leaves it at that line's
    // start.
    sifted.end = from;
    bool previousContinues = false;
    if (from > 0) {
        // from is a line start, so from - 1 is the line feed ending the line above; that line
        // starts one past the feed before it, and when rfind finds none, npos + 1 wraps to 0. For
        // x, backslash, feed, feed from 3, that line is x and a backslash, so the blank at 3 goes
        // unreported.
        const std::size_t previousStart = from >= 2 ? text.rfind('\n', from - 2) + 1 : 0;
        previousContinues = EndsWithBackslash(text.substr(previousStart, from - 1 - previousStart));
    }
    std::size_t lineFeeds = 0;
    for (std::size_t start = from; start < to;) {
        const std::size_t lineFeed = text.find('\n', start);
        const std::size_t lineEnd = std::min(lineFeed, to);
        const std::string_view line = text.substr(start, lineEnd - start);
        for (std::size_t at = 0; at < line.size(); ++at) {
            if (line[at] == '#') {
                sifted.places.push_back({Kind::HASH, start + at, start + at + 1, lineFeeds});
            }
        }
        // A line not ended by a feed before `to` gives its hashes, but no blank, count or end
        // move.
        if (lineFeed == std::string_view::npos || lineFeed >= to) {
            break;
        }
        const bool blank = line.find_first_not_of(" \t") == std::string_view::npos;
        // A blank right after a continued line is not reported, but it does not continue itself,
        // so a second blank is.
        if (blank && !previousContinues) {
            sifted.places.push_back({Kind::BLANK, start, lineFeed + 1, lineFeeds});
        }
        previousContinues = EndsWithBackslash(line);
        ++lineFeeds;
        start = lineFeed + 1;
        sifted.end = start;
    }
    sifted.lineFeeds = lineFeeds;
    return sifted;
}

// Every line start of `text` as `from`, with `to` at the end, at every line start after it and
// a little before and after the middle of the rest; with either vector width.
void ExpectSameAsByLines(const std::string& text) {
    std::vector<std::size_t> lineStarts = {0};
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        lineStarts.push_back(at + 1);
    }
    for (const std::size_t from : lineStarts) {
        // The ends: the text's end, an empty range, one byte, and one on each side of the middle
        // of the rest.
        std::vector<std::size_t> tos = {text.size(), from, from + 1,
                                        from + (text.size() - from) / 2,
                                        from + (text.size() - from) / 2 + 1};
        // Under 40 lines every line start is also tried as an end, earlier ones included, which
        // yields ranges with `to` before `from`.
        if (lineStarts.size() < 40) {
            tos.insert(tos.end(), lineStarts.begin(), lineStarts.end());
        }
        for (const std::size_t to : tos) {
            const Sifted expected = ByLines(text, from, to);
            for (const auto vectors : {LineSieve::Vectors::WIDEST, LineSieve::Vectors::NARROW}) {
                const Sifted got = BySieve(text, from, to, vectors);
                ASSERT_EQ(Describe(got), Describe(expected))
                    << "text " << testing::PrintToString(text) << " from " << from << " to " << to
                    << (vectors == LineSieve::Vectors::NARROW ? " narrow" : " widest");
            }
        }
    }
}

TEST(LineSieveTest, FindsWhatALineByLineWalkFinds) {
    const std::string cases[] = {
        "",
        "\n",
        "\n\n\n",
        "a\n\nb\n",
        "  \n\t\n \t \n",
        // A carriage return is no blank.
        " \r\n\r\n\r",
        // The blank line after a continued line is kept, the one after that is not.
        "x\\\n\n\n",
        "x\\\r\n  \n\n",
        "\\\n\n",
        "x\\ \n\n",
        "x\\\r\r\n\n",
        // No final line feed.
        "a\nb",
        "a\n  ",
        std::string("a\0\n\0\n\n\0", 7),
        "\xff\n\n\x80 \n \xa0\n\t\x80\n",
        "#include x\n#\n  #pragma\n# #\n",
        std::string(300, 'x') + "\n\n" + std::string(200, ' ') + "\n" + std::string(100, '\t'),
        std::string(70, '\n') + std::string(70, ' ') + "\n\\" + std::string(70, '\n'),
    };
    for (const std::string& text : cases) {
        ExpectSameAsByLines(text);
    }
}

// A line feed, a blank line and a continuation at every offset across the first blocks, also
// from later line starts (the blocks start at `from`).
TEST(LineSieveTest, FindsLinesAtEveryOffsetOfABlock) {
    const std::string tails[] = {"\n\n", "\n \t\n#\n", "\\\n\n\n", "\\\r\n\n\n", "#\n\n"};
    // Offsets 0 to 139 after "ab\n" move each tail's feeds, blanks, backslashes and hashes across
    // every byte position of the blocks read from `from`.
    for (std::size_t offset = 0; offset < 140; ++offset) {
        for (const std::string& tail : tails) {
            ExpectSameAsByLines("ab\n" + std::string(offset, 'x') + tail + "y\n\n");
        }
    }
}

TEST(LineSieveTest, RandomTextsGiveWhatALineByLineWalkGives) {
    const char* const kPieces[] = {"\n", " ",  "\t",   "\\",   "\r",  "#",
                                   "x",  "yz", "\xe9", "\n\n", "  \n"};
    // A fixed seed repeats the same texts on each run.
    std::mt19937 random(20261214);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<int> length(0, 300);
    for (int round = 0; round < 120; ++round) {
        std::string text;
        for (int i = length(random); i > 0; --i) {
            text += kPieces[piece(random)];
        }
        ExpectSameAsByLines(text);
    }
}

}  // namespace

namespace {

// The first index at or after from that holds either byte, or npos; a from past the end finds
// nothing.
std::size_t EitherByWalk(const std::string& text, std::size_t from, char first, char second) {
    for (std::size_t at = from; at < text.size(); ++at) {
        if (text[at] == first || text[at] == second) {
            return at;
        }
    }
    return std::string::npos;
}

// Either byte at every offset across the vectors and blocks, alone, with the other one after
// it, and not at all; searched from every place, with either vector width.
TEST(LineSieveTest, FindEitherFindsWhatAWalkFinds) {
    std::vector<std::string> texts = {"", "{", ";", std::string(200, 'x')};
    for (std::size_t offset = 0; offset < 150; offset += 7) {
        texts.push_back(std::string(offset, 'x') + "{" + std::string(70, 'x'));
        // Filler bytes with the high bit set before ';', then a '{' at a varying distance after
        // it.
        texts.push_back(std::string(offset, '\xfb') + ";" + std::string(offset % 40, 'x') + "{");
    }
    for (const std::string& text : texts) {
        // from runs to one past the end, where both searches must return npos.
        for (std::size_t from = 0; from <= text.size() + 1; ++from) {
            const std::size_t expected = EitherByWalk(text, from, '{', ';');
            for (const auto vectors : {LineSieve::Vectors::WIDEST, LineSieve::Vectors::NARROW}) {
                ASSERT_EQ(LineSieve::FindEither(text, from, '{', ';', vectors), expected)
                    << "text " << testing::PrintToString(text) << " from " << from;
            }
        }
    }
}

}  // namespace
