#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

// Byte-level tests on one line of C or C++ text, shared by the scanner's parts.
namespace LineText {

constexpr std::size_t kNone = std::string_view::npos;

inline bool IsIdentifierChar(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           ch == '_';
}

inline bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// A line whose last character (before an optional carriage return) is a backslash continues
// on the next line.
inline bool ContinuesOnNextLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return !line.empty() && line.back() == '\\';
}

// Whether the line before the one that starts at `lineStart` continues on it. Only the last
// bytes before the line feed at lineStart - 1 matter, and the line feed before an empty (or
// "\r") line is no backslash, so the text before it stands for the line.
inline bool ContinuesInto(std::string_view text, std::size_t lineStart) {
    return lineStart > 0 && ContinuesOnNextLine(text.substr(0, lineStart - 1));
}

// Where the line holding the byte at `at` starts: after the last line feed before it, or at 0.
// The search runs backwards in vectors (a GNU and musl extension, as Linux has it), unless the
// byte starts its line, as a directive's hash mark mostly does.
inline std::size_t LineStartOf(std::string_view text, std::size_t at) {
    if (at == 0 || text[at - 1] == '\n') {
        return at;
    }
    const void* const lineFeed = memrchr(text.data(), '\n', at);
    return lineFeed == nullptr
               ? 0
               : static_cast<std::size_t>(static_cast<const char*>(lineFeed) - text.data()) + 1;
}

inline std::size_t SkipBlanks(std::string_view line, std::size_t at) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) {
        ++at;
    }
    return at;
}

inline std::size_t SkipIdentifier(std::string_view line, std::size_t at) {
    while (at < line.size() && IsIdentifierChar(line[at])) {
        ++at;
    }
    return at;
}

}  // namespace LineText
