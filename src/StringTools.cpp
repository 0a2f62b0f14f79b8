#include "StringTools.h"

#include "WaypathStringtools.h"

std::string StringTools::ToLower(const std::string& text) {
    return Waypath::Internal::Stringtools::ToLower(text);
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

std::size_t StringTools::Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byteAt = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byteAt(at);
    if (lead < 0x80) {
        return 1;
    }
    // The allowed range of the second byte narrows for the leads that could start an
    // overlong form, a surrogate or a code point above U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() - at < length) {
        return 0;
    }
    if (byteAt(at + 1) < low || byteAt(at + 1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byteAt(at + i) < 0x80 || byteAt(at + i) > 0xBF) {
            return 0;
        }
    }
    return length;
}
