#include "LineSieve.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "LineText.h"

namespace {

constexpr std::size_t kBlock = LineSieve::kBlock;

std::size_t BitCount(unsigned long long bits) {
    return static_cast<std::size_t>(__builtin_popcountll(bits));
}

// Copies `size` bytes, fewer than a block, as two copies of a known size that overlap, or byte
// by byte when there are fewer than eight.
void CopyShort(char* to, const char* from, std::size_t size) {
    const auto twoCopies = [&](auto sizeOf) {
        constexpr std::size_t kSize = decltype(sizeOf)::value;
        std::memcpy(to, from, kSize);
        std::memcpy(to + size - kSize, from + size - kSize, kSize);
    };
    if (size >= 32) {
        twoCopies(std::integral_constant<std::size_t, 32>());
    } else if (size >= 16) {
        twoCopies(std::integral_constant<std::size_t, 16>());
    } else if (size >= 8) {
        twoCopies(std::integral_constant<std::size_t, 8>());
    } else {
        for (std::size_t at = 0; at < size; ++at) {
            to[at] = from[at];
        }
    }
}

// Tests and sums over the bytes of a vector of kBytes bytes (vector types do not pass
// through template deduction whole). With SSE2, 16 bytes at a time; else as 64-bit words.
template <std::size_t kBytes>
[[gnu::always_inline]] inline bool AnyByteSet(const void* vector) {
#if defined(__SSE2__)
    __m128i any = _mm_setzero_si128();
    for (std::size_t at = 0; at < kBytes; at += 16) {
        __m128i part;
        std::memcpy(&part, static_cast<const char*>(vector) + at, sizeof part);
        any = _mm_or_si128(any, part);
    }
    return _mm_movemask_epi8(any) != 0;
#else
    std::uint64_t words[kBytes / 8];
    std::memcpy(words, vector, sizeof words);
    std::uint64_t any = 0;
    for (const std::uint64_t word : words) {
        any |= word;
    }
    return any != 0;
#endif
}

template <std::size_t kBytes>
[[gnu::always_inline]] inline std::size_t SumOfBytes(const void* vector) {
    std::size_t sum = 0;
#if defined(__SSE2__)
    for (std::size_t at = 0; at < kBytes; at += 16) {
        __m128i part;
        std::memcpy(&part, static_cast<const char*>(vector) + at, sizeof part);
        // Two sums of eight bytes each, in the low bits of the two 64-bit halves.
        const __m128i sums = _mm_sad_epu8(part, _mm_setzero_si128());
        sum += static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
               static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
    }
#else
    std::uint64_t words[kBytes / 8];
    std::memcpy(words, vector, sizeof words);
    for (const std::uint64_t word : words) {
        // Pairs of bytes first, so that no sum of bytes (up to 8 * 255) overflows its field.
        constexpr std::uint64_t kLowBytes = 0x00FF00FF00FF00FFu;
        const std::uint64_t pairs = (word & kLowBytes) + ((word >> 8) & kLowBytes);
        sum += static_cast<std::size_t>((pairs * 0x0001000100010001u) >> 48);
    }
#endif
    return sum;
}

// One bit per byte of `found` (whose bytes are all ones or all zeros), byte i as bit i.
[[gnu::always_inline]] inline unsigned long long ByteBits(const void* found) {
    unsigned long long bits = 0;
    for (std::size_t at = 0; at < kBlock; at += 16) {
#if defined(__SSE2__)
        __m128i lanes;
        std::memcpy(&lanes, static_cast<const char*>(found) + at, sizeof lanes);
        bits |= static_cast<unsigned long long>(static_cast<unsigned>(_mm_movemask_epi8(lanes)))
                << at;
#else
        for (std::size_t i = at; i < at + 16; ++i) {
            bits |= static_cast<unsigned long long>(static_cast<const char*>(found)[i] != 0) << i;
        }
#endif
    }
    return bits;
}

// Sifts `count` blocks from `blocks` (the byte before it readable too) with vectors of kWidth
// bytes: the candidates of each block are its line feeds that follow a blank or a line feed
// (a dropped blank line ends there, if anywhere) and its hash marks. Writes, for each block
// with any, its candidates, its line feeds and the line feeds before it (from `lineFeeds` on),
// and the line feeds after the last block at lineFeedsBefore[count]. Returns the blocks with
// candidates, block b as bit b. Most blocks have none and cost only the compares. Generic
// over the vector width; SiftBlocksWide does the same with the instructions of 32-byte vectors.
template <std::size_t kWidth>
[[gnu::always_inline]] inline unsigned SiftBlocks(const char* blocks, std::size_t count,
                                                  std::size_t lineFeeds,
                                                  unsigned long long* candidates,
                                                  unsigned long long* lineFeedBits,
                                                  std::size_t* lineFeedsBefore) {
    // A lane that compares equal is -1 (all ones), else 0.
    typedef signed char Bytes __attribute__((vector_size(kWidth)));
    constexpr std::size_t kVectors = kBlock / kWidth;
    // The line feeds of the blocks sifted so far, per lane (see FillWindow).
    Bytes counts = {};
    unsigned sifted = 0;
    for (std::size_t at = 0; at < count; ++at) {
        const char* const block = blocks + at * kBlock;
        Bytes lineFeed[kVectors];
        Bytes found[kVectors];
        Bytes anyFound = {};
        for (std::size_t i = 0; i < kVectors; ++i) {
            Bytes here;
            Bytes before;
            std::memcpy(&here, block + i * kWidth, kWidth);
            std::memcpy(&before, block + i * kWidth - 1, kWidth);
            lineFeed[i] = here == '\n';
            found[i] = (lineFeed[i] & ((before == ' ') | (before == '\t') | (before == '\n'))) |
                       (here == '#');
            anyFound |= found[i];
        }
        if (AnyByteSet<kWidth>(&anyFound)) {
            sifted |= 1U << at;
            candidates[at] = ByteBits(found);
            lineFeedBits[at] = ByteBits(lineFeed);
            lineFeedsBefore[at] = lineFeeds + SumOfBytes<kWidth>(&counts);
        }
        for (std::size_t i = 0; i < kVectors; ++i) {
            counts -= lineFeed[i];
        }
    }
    lineFeedsBefore[count] = lineFeeds + SumOfBytes<kWidth>(&counts);
    return sifted;
}

unsigned SiftBlocksNarrow(const char* blocks, std::size_t count, std::size_t lineFeeds,
                          unsigned long long* candidates, unsigned long long* lineFeedBits,
                          std::size_t* lineFeedsBefore) {
    return SiftBlocks<16>(blocks, count, lineFeeds, candidates, lineFeedBits, lineFeedsBefore);
}

// Where the processor has them, 32-byte vectors halve the instructions per block, and its
// byte shuffle and 32-bit masks save most of the rest. The binary targets every x86-64, so
// they are picked at run time.
#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2"), gnu::always_inline]] inline unsigned long long WideBits(__m256i low,
                                                                               __m256i high) {
    return static_cast<unsigned>(_mm256_movemask_epi8(low)) |
           static_cast<unsigned long long>(static_cast<unsigned>(_mm256_movemask_epi8(high))) << 32;
}

[[gnu::target("avx2"), gnu::always_inline]] inline std::size_t WideSum(__m256i bytes) {
    // Four sums of eight bytes each, in the low bits of the four 64-bit quarters.
    const __m256i sums = _mm256_sad_epu8(bytes, _mm256_setzero_si256());
    const __m128i halves =
        _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
    return static_cast<std::size_t>(_mm_cvtsi128_si64(halves)) +
           static_cast<std::size_t>(_mm_extract_epi64(halves, 1));
}

// SiftBlocks with 32-byte vectors. The shuffle picks a table byte by the low four bits of each
// byte (0 for a byte with its high bit set); ' ', '\t' and '\n' each have low bits of their
// own, so a byte is one of them when it equals its pick: two instructions for three compares.
// One block with 32-byte vectors: its line feeds and its candidates, as two vectors each.
struct WideBlock {
    __m256i lineFeeds[2];
    __m256i found[2];
};

[[gnu::target("avx2"), gnu::always_inline]] inline WideBlock SiftWideBlock(const char* block) {
    // The shuffle picks a table byte by the low four bits of each byte (0 for a byte with its
    // high bit set); ' ', '\t' and '\n' each have low bits of their own, so a byte is one of
    // them when it equals its pick: two instructions for three compares.
    const __m256i blanksAndLineFeed =
        _mm256_setr_epi8(' ', 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\n', 0, 0, 0, 0, 0,  //
                         ' ', 0, 0, 0, 0, 0, 0, 0, 0, '\t', '\n', 0, 0, 0, 0, 0);
    WideBlock sifted;
    for (std::size_t i = 0; i < 2; ++i) {
        const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + i * 32));
        const __m256i before =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block + i * 32 - 1));
        sifted.lineFeeds[i] = _mm256_cmpeq_epi8(here, _mm256_set1_epi8('\n'));
        const __m256i afterBlank =
            _mm256_cmpeq_epi8(_mm256_shuffle_epi8(blanksAndLineFeed, before), before);
        sifted.found[i] = _mm256_or_si256(_mm256_and_si256(sifted.lineFeeds[i], afterBlank),
                                          _mm256_cmpeq_epi8(here, _mm256_set1_epi8('#')));
    }
    return sifted;
}

[[gnu::target("avx2"), gnu::always_inline]] inline bool AnyFound(const WideBlock& sifted) {
    const __m256i any = _mm256_or_si256(sifted.found[0], sifted.found[1]);
    return !_mm256_testz_si256(any, any);
}

[[gnu::target("avx2"), gnu::always_inline]] inline __m256i LessLineFeeds(__m256i counts,
                                                                         const WideBlock& sifted) {
    return _mm256_sub_epi8(_mm256_sub_epi8(counts, sifted.lineFeeds[0]), sifted.lineFeeds[1]);
}

// Writes what SiftBlocks writes for block `at`, when it holds candidates; returns its bit
// then, else 0.
[[gnu::target("avx2"), gnu::always_inline]] inline unsigned KeepWide(
    std::size_t at, const WideBlock& block, __m256i countsBefore, std::size_t lineFeeds,
    unsigned long long* candidates, unsigned long long* lineFeedBits,
    std::size_t* lineFeedsBefore) {
    if (!AnyFound(block)) {
        return 0;
    }
    candidates[at] = WideBits(block.found[0], block.found[1]);
    lineFeedBits[at] = WideBits(block.lineFeeds[0], block.lineFeeds[1]);
    lineFeedsBefore[at] = lineFeeds + WideSum(countsBefore);
    return 1U << at;
}

// SiftBlocks with 32-byte vectors, two blocks at a time: a pair without candidates (most of
// them) costs one test.
[[gnu::target("avx2")]] unsigned SiftBlocksWide(const char* blocks, std::size_t count,
                                                std::size_t lineFeeds,
                                                unsigned long long* candidates,
                                                unsigned long long* lineFeedBits,
                                                std::size_t* lineFeedsBefore) {
    __m256i counts = _mm256_setzero_si256();
    unsigned sifted = 0;
    std::size_t at = 0;
    for (; at + 2 <= count; at += 2) {
        const WideBlock first = SiftWideBlock(blocks + at * kBlock);
        const WideBlock second = SiftWideBlock(blocks + (at + 1) * kBlock);
        const __m256i any = _mm256_or_si256(_mm256_or_si256(first.found[0], first.found[1]),
                                            _mm256_or_si256(second.found[0], second.found[1]));
        const __m256i afterFirst = LessLineFeeds(counts, first);
        if (!_mm256_testz_si256(any, any)) {
            sifted |=
                KeepWide(at, first, counts, lineFeeds, candidates, lineFeedBits, lineFeedsBefore) |
                KeepWide(at + 1, second, afterFirst, lineFeeds, candidates, lineFeedBits,
                         lineFeedsBefore);
        }
        counts = LessLineFeeds(afterFirst, second);
    }
    if (at < count) {
        const WideBlock last = SiftWideBlock(blocks + at * kBlock);
        sifted |= KeepWide(at, last, counts, lineFeeds, candidates, lineFeedBits, lineFeedsBefore);
        counts = LessLineFeeds(counts, last);
    }
    lineFeedsBefore[count] = lineFeeds + WideSum(counts);
    return sifted;
}

bool HasWideVectors() {
    return __builtin_cpu_supports("avx2");
}

// FindEither over the whole blocks from `at` on, which it moves past those without either
// byte.
[[gnu::target("avx2")]] std::size_t FindEitherWide(std::string_view text, std::size_t& at,
                                                   char first, char second) {
    const __m256i firsts = _mm256_set1_epi8(first);
    const __m256i seconds = _mm256_set1_epi8(second);
    for (; at + kBlock <= text.size(); at += kBlock) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + at));
        const __m256i high =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + at + 32));
        const __m256i lowFound =
            _mm256_or_si256(_mm256_cmpeq_epi8(low, firsts), _mm256_cmpeq_epi8(low, seconds));
        const __m256i highFound =
            _mm256_or_si256(_mm256_cmpeq_epi8(high, firsts), _mm256_cmpeq_epi8(high, seconds));
        const __m256i any = _mm256_or_si256(lowFound, highFound);
        if (!_mm256_testz_si256(any, any)) {
            return at + static_cast<std::size_t>(__builtin_ctzll(WideBits(lowFound, highFound)));
        }
    }
    return std::string_view::npos;
}

// Every processor with 32-byte vectors counts bits in one instruction.
[[gnu::target("popcnt")]] std::size_t WideBitCount(unsigned long long bits) {
    return static_cast<std::size_t>(__builtin_popcountll(bits));
}
#else
unsigned SiftBlocksWide(const char* blocks, std::size_t count, std::size_t lineFeeds,
                        unsigned long long* candidates, unsigned long long* lineFeedBits,
                        std::size_t* lineFeedsBefore) {
    return SiftBlocksNarrow(blocks, count, lineFeeds, candidates, lineFeedBits, lineFeedsBefore);
}

bool HasWideVectors() {
    return false;
}

std::size_t FindEitherWide(std::string_view, std::size_t&, char, char) {
    return std::string_view::npos;
}

std::size_t WideBitCount(unsigned long long bits) {
    return BitCount(bits);
}
#endif

}  // namespace

std::size_t LineSieve::FindEither(std::string_view text, std::size_t from, char first, char second,
                                  Vectors vectors) {
    std::size_t at = from;
    if (vectors == Vectors::WIDEST && HasWideVectors()) {
        const std::size_t found = FindEitherWide(text, at, first, second);
        if (found != std::string_view::npos) {
            return found;
        }
    }
#if defined(__SSE2__)
    const __m128i firsts = _mm_set1_epi8(first);
    const __m128i seconds = _mm_set1_epi8(second);
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        const unsigned found = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, firsts), _mm_cmpeq_epi8(bytes, seconds))));
        if (found != 0) {
            return at + static_cast<std::size_t>(__builtin_ctz(found));
        }
    }
#endif
    for (; at < text.size(); ++at) {
        if (text[at] == first || text[at] == second) {
            return at;
        }
    }
    return std::string_view::npos;
}

LineSieve::LineSieve(std::string_view text, std::size_t from, std::size_t to, Vectors vectors)
    : text_(text),
      from_(from),
      to_(std::max(from, std::min(to, text.size()))),
      wide_(vectors == Vectors::WIDEST && HasWideVectors()),
      at_(from),
      end_(from) {
    lineFeedsBefore_[0] = 0;
}

std::size_t LineSieve::LineFeedsBefore(std::size_t at) const {
    if (at >= std::min(at_, to_)) {
        return lineFeedsBefore_[windowBlocks_];
    }
    // `at` stands in the window.
    const std::size_t block = (at - windowStart_) / kBlock;
    const std::size_t offset = (at - windowStart_) % kBlock;
    const unsigned long long before = lineFeedBits_[block] & ((1ULL << offset) - 1);
    return lineFeedsBefore_[block] + (wide_ ? WideBitCount(before) : BitCount(before));
}

// Sifts the blocks from at_ on, up to a window full.
void LineSieve::FillWindow() {
    // SiftBlocks counts line feeds per vector lane, up to 255, and returns a bit per block.
    static_assert(kWindow * (kBlock / 16) <= 255, "a window's line feeds overflow a lane");
    static_assert(kWindow <= 32, "the blocks with candidates are bits of an unsigned");

    // Each byte is compared with the byte before it too. The text's first block has none, and
    // the stretch's last block may be short: each is sifted alone in a copy, where a line
    // feed stands before the text (the first line is a line like any after a line feed) and
    // NULs, neither blank nor line feed nor hash mark, after the stretch.
    char copy[1 + kBlock];
    const char* blocks = text_.data() + at_;
    std::size_t count = std::min((to_ - at_) / kBlock, kWindow);
    if (at_ == 0 || count == 0) {
        const std::size_t size = std::min(kBlock, to_ - at_);
        copy[0] = at_ == 0 ? '\n' : text_[at_ - 1];
        if (size == kBlock) {
            // The first block of a text of a block or more: a copy of known size costs a few
            // moves.
            std::memcpy(copy + 1, blocks, kBlock);
        } else {
            // Copies of known sizes cost a few moves, where one of any size costs a call.
            std::memset(copy + 1, 0, kBlock);
            CopyShort(copy + 1, blocks, size);
        }
        blocks = copy + 1;
        count = 1;
    }
    const std::size_t lineFeeds = lineFeedsBefore_[windowBlocks_];
    pending_ = wide_ ? SiftBlocksWide(blocks, count, lineFeeds, candidates_, lineFeedBits_,
                                      lineFeedsBefore_)
                     : SiftBlocksNarrow(blocks, count, lineFeeds, candidates_, lineFeedBits_,
                                        lineFeedsBefore_);
    windowStart_ = at_;
    windowBlocks_ = count;
    at_ += count * kBlock;
}

void LineSieve::Finish() {
    const std::size_t last = text_.substr(from_, to_ - from_).rfind('\n');
    end_ = last == std::string_view::npos ? from_ : from_ + last + 1;
}
