#include "CodeLexer.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "LineText.h"

namespace {

using namespace LineText;

enum class CharClass : unsigned char { PLAIN, BLANK, SPECIAL };

// What a byte means to code: nothing, a blank, or the start of a brace, comment or literal.
constexpr std::array<CharClass, 256> MakeCharClasses() {
    std::array<CharClass, 256> classes{};
    for (CharClass& c : classes) {
        c = CharClass::PLAIN;
    }
    for (const unsigned char blank : {' ', '\t', '\r', '\f', '\v'}) {
        classes[blank] = CharClass::BLANK;
    }
    for (const unsigned char special : {'{', '}', '/', '"', '\''}) {
        classes[special] = CharClass::SPECIAL;
    }
    return classes;
}
constexpr std::array<CharClass, 256> kCharClasses = MakeCharClasses();

// Whether one of eight bytes is a special one: SWAR zero-byte tests, one per special byte.
bool HasSpecialByte(std::uint64_t bytes) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    std::uint64_t found = 0;
    for (const unsigned char special : {'{', '}', '/', '"', '\''}) {
        const std::uint64_t differences = bytes ^ (kOnes * special);
        found |= (differences - kOnes) & ~differences & kHighs;
    }
    return found != 0;
}

// The first special byte at or after `at`, or the end. Most of a line of code is skipped
// here eight bytes at a time.
std::size_t SkipOrdinaryBytes(std::string_view line, std::size_t at) {
    std::uint64_t bytes = 0;
    while (at + sizeof bytes <= line.size()) {
        std::memcpy(&bytes, line.data() + at, sizeof bytes);
        if (HasSpecialByte(bytes)) {
            break;
        }
        at += sizeof bytes;
    }
    while (at < line.size() &&
           kCharClasses[static_cast<unsigned char>(line[at])] != CharClass::SPECIAL) {
        ++at;
    }
    return at;
}

// R, LR, uR, UR or u8R right before the quote, not glued to an identifier.
bool IsRawPrefix(std::string_view line, std::size_t quote) {
    if (quote == 0 || line[quote - 1] != 'R') {
        return false;
    }
    std::size_t start = quote - 1;
    if (start >= 2 && line.substr(start - 2, 2) == "u8") {
        start -= 2;
    } else if (start >= 1 &&
               (line[start - 1] == 'u' || line[start - 1] == 'U' || line[start - 1] == 'L')) {
        start -= 1;
    }
    return start == 0 || !IsIdentifierChar(line[start - 1]);
}

// A quote inside a number (1'000, 0xFF'FF) separates digits.
bool IsDigitSeparator(std::string_view line, std::size_t quote) {
    std::size_t start = quote;
    while (start > 0 && (IsIdentifierChar(line[start - 1]) || line[start - 1] == '.')) {
        --start;
    }
    // An earlier quote in the same number was a separator too; stopping there keeps a
    // long run of separators linear.
    if (start > 0 && line[start - 1] == '\'' && start < quote) {
        return true;
    }
    return start < quote && IsDigit(line[start]);
}

}  // namespace

void CodeLexer::Lex(std::string_view line, bool countBraces, bool watchCode,
                    std::size_t& braceDepth, bool& sawCode) {
    // Locals, so that the byte loop keeps them in registers.
    std::size_t depth = braceDepth;
    bool code = false;
    std::size_t at = 0;
    while (at < line.size()) {
        switch (state_) {
            case State::CODE:
                at = watchCode ? LexCode(line, at, countBraces, depth, code)
                               : LexCode(line, at, countBraces, depth);
                break;
            case State::BLOCK_COMMENT: {
                const std::size_t end = line.find("*/", at);
                at = end == kNone ? line.size() : end + 2;
                if (end != kNone) {
                    state_ = State::CODE;
                }
                break;
            }
            case State::LINE_COMMENT:
                at = line.size();
                break;
            case State::STRING:
                at = LexQuoted(line, at, '"');
                break;
            case State::CHARACTER:
                at = LexQuoted(line, at, '\'');
                break;
            case State::RAW_STRING: {
                const std::size_t end = line.find(rawClose_, at);
                at = end == kNone ? line.size() : end + rawClose_.size();
                if (end != kNone) {
                    state_ = State::CODE;
                }
                break;
            }
        }
    }
    // A line comment and an ordinary literal end with their line unless a backslash
    // splices the next line on; block comments and raw strings go on regardless.
    const bool endsWithLine =
        state_ == State::LINE_COMMENT || state_ == State::STRING || state_ == State::CHARACTER;
    if (endsWithLine && !ContinuesOnNextLine(line)) {
        state_ = State::CODE;
    }
    braceDepth = depth;
    sawCode = code;
}

std::size_t CodeLexer::LexCode(std::string_view line, std::size_t at, bool countBraces,
                               std::size_t& braceDepth) {
    bool ignored = false;
    for (at = SkipOrdinaryBytes(line, at); at < line.size(); at = SkipOrdinaryBytes(line, at + 1)) {
        const std::size_t end = LexSpecial(line, at, countBraces, braceDepth, ignored);
        if (end != kNone) {
            return end;
        }
    }
    return at;
}

std::size_t CodeLexer::LexCode(std::string_view line, std::size_t at, bool countBraces,
                               std::size_t& braceDepth, bool& sawCode) {
    for (; at < line.size(); ++at) {
        const char ch = line[at];
        const CharClass kind = kCharClasses[static_cast<unsigned char>(ch)];
        if (kind == CharClass::BLANK) {
            continue;
        }
        if (kind == CharClass::PLAIN) {
            sawCode = true;
            continue;
        }
        const std::size_t end = LexSpecial(line, at, countBraces, braceDepth, sawCode);
        if (end != kNone) {
            return end;
        }
    }
    return at;
}

std::size_t CodeLexer::LexSpecial(std::string_view line, std::size_t at, bool countBraces,
                                  std::size_t& braceDepth, bool& sawCode) {
    const char ch = line[at];
    if (ch == '/') {
        const char next = at + 1 < line.size() ? line[at + 1] : '\0';
        if (next == '/') {
            state_ = State::LINE_COMMENT;
            return line.size();
        }
        if (next == '*') {
            state_ = State::BLOCK_COMMENT;
            return at + 2;
        }
        sawCode = true;
        return kNone;
    }
    sawCode = true;
    if (ch == '{') {
        braceDepth += countBraces ? 1 : 0;
    } else if (ch == '}') {
        braceDepth -= countBraces && braceDepth > 0 ? 1 : 0;
    } else if (ch == '"') {
        return OpenString(line, at);
    } else if (!IsDigitSeparator(line, at)) {
        state_ = State::CHARACTER;
        return at + 1;
    }
    return kNone;
}

std::size_t CodeLexer::OpenString(std::string_view line, std::size_t at) {
    if (IsRawPrefix(line, at)) {
        const std::size_t open = line.find('(', at + 1);
        constexpr std::size_t kMaxDelimiter = 16;
        if (open != kNone && open - at - 1 <= kMaxDelimiter) {
            const std::string_view delimiter = line.substr(at + 1, open - at - 1);
            if (delimiter.find_first_of(" \t\\)\"") == kNone) {
                rawClose_.assign(1, ')');
                rawClose_.append(delimiter);
                rawClose_.push_back('"');
                state_ = State::RAW_STRING;
                return open + 1;
            }
        }
    }
    state_ = State::STRING;
    return at + 1;
}

std::size_t CodeLexer::LexQuoted(std::string_view line, std::size_t at, char quote) {
    for (; at < line.size(); ++at) {
        if (line[at] == '\\') {
            ++at;
        } else if (line[at] == quote) {
            state_ = State::CODE;
            return at + 1;
        }
    }
    return line.size();
}
