#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Follows comments, string and character literals and raw strings from line to line, and
// counts braces in code. It knows no more C++ than that.
class CodeLexer {
public:
    bool InCode() const { return state_ == State::CODE; }

    // Lexes one line (or its tail). With `watchCode`, `sawCode` is set when a character of
    // code that is not a blank appears; without, lexing is faster and `sawCode` stays false.
    void Lex(std::string_view line, bool countBraces, bool watchCode, std::size_t& braceDepth,
             bool& sawCode);

private:
    enum class State { CODE, BLOCK_COMMENT, LINE_COMMENT, STRING, CHARACTER, RAW_STRING };

    // Code whose characters need no watching: only the special bytes are looked at.
    std::size_t LexCode(std::string_view line, std::size_t at, bool countBraces,
                        std::size_t& braceDepth);
    std::size_t LexCode(std::string_view line, std::size_t at, bool countBraces,
                        std::size_t& braceDepth, bool& sawCode);
    // The special byte at `at`: where lexing goes on when it leaves code, else npos.
    std::size_t LexSpecial(std::string_view line, std::size_t at, bool countBraces,
                           std::size_t& braceDepth, bool& sawCode);
    // The quote at `at` opens an ordinary or a raw string; returns where lexing goes on.
    std::size_t OpenString(std::string_view line, std::size_t at);
    // Inside a literal: skips escapes and stops after the closing quote.
    std::size_t LexQuoted(std::string_view line, std::size_t at, char quote);

    State state_ = State::CODE;
    // Made when a raw string opens: most scans lex nothing, and most texts hold no raw string.
    std::string rawClose_;
};
