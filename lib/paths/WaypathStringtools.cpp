/*
 * Byte-wise string helpers: counting, finding and reversing bytes, and lowering case one byte at a
 * time. ToLower applies LowerByte to each byte of a same-sized copy, so the lowered text keeps
 * every index of the original.
 */
#include "WaypathStringtools.h"

#include <algorithm>

namespace Waypath::Internal::Stringtools {

std::size_t CountChar(const std::string& text, char c) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

char LowerByte(char c) {
    // Taken as unsigned so that bytes above 0x7F compare as 128 to 255 rather than as negative
    // values.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'A' && byte <= 'Z') {
        return static_cast<char>(byte + ('a' - 'A'));
    }
    switch (byte) {
        case 0xC4:
            return static_cast<char>(0xE4);
        case 0xD6:
            return static_cast<char>(0xF6);
        case 0xDC:
            return static_cast<char>(0xFC);
        default:
            return c;
    }
}

std::string ToLower(const std::string& text) {
    std::string lowered(text.size(), '\0');
    std::transform(text.begin(), text.end(), lowered.begin(), LowerByte);
    return lowered;
}

bool ContainsChar(const std::string& text, char c) {
    return text.find(c) != std::string::npos;
}

std::string Reverse(const std::string& text) {
    return std::string(text.rbegin(), text.rend());
}

}  // namespace Waypath::Internal::Stringtools
