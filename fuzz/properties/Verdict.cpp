/*
 * Renders bytes as double-quoted text, escaping each quote, backslash and byte outside printable
 * ASCII as lowercase \xNN.
 */
#include "Verdict.h"

namespace fuzzprops {

std::string Quote(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
            quoted += "\\x";
            // High nibble first, then low: byte 0x1b gives \x1b.
            quoted += kHex[byte >> 4];
            quoted += kHex[byte & 0xf];
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

}  // namespace fuzzprops
