#include "StringTools.h"

#include <algorithm>

namespace {

char LowerByte(char c) {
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

}  // namespace

std::string StringTools::ToLower(const std::string& text) {
    std::string lowered(text.size(), '\0');
    std::transform(text.begin(), text.end(), lowered.begin(), LowerByte);
    return lowered;
}

std::string StringTools::CollapseSlashes(std::string_view text) {
    // Most texts hold no run at all; they are copied as they are.
    if (text.find("//") == std::string_view::npos) {
        return std::string(text);
    }
    std::string collapsed;
    collapsed.reserve(text.size());
    for (const char ch : text) {
        if (ch != '/' || collapsed.empty() || collapsed.back() != '/') {
            collapsed.push_back(ch);
        }
    }
    return collapsed;
}
