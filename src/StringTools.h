#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text helpers of the tool itself; the libraries carry their own.
class StringTools {
public:
    // Lowers ASCII capitals and the Latin-1 capitals A, O and U with diaeresis, byte by
    // byte; the text is not decoded, so every other byte stays as it is. The path library's
    // rule, so extensions and paths are lowered alike.
    static std::string ToLower(const std::string& text);

    // Each run of "/" becomes one "/", so that "sub//a.h" names the same file as "sub/a.h".
    static std::string CollapseSlashes(std::string_view text);

    // The length of the well-formed UTF-8 sequence that starts at `at` (1 for ASCII), or 0
    // when the byte there starts none (overlong forms, surrogates and code points above
    // U+10FFFF are not well-formed). The graph and the JSON listing show other bytes escaped.
    static std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);
};
