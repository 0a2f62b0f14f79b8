/*
 * Escapes text into a JSON string byte by byte. StringTools::Utf8SequenceLength tells well-formed
 * UTF-8 sequences, which are copied whole, from stray bytes, which become lone-surrogate escapes.
 */
#include "JsonText.h"

#include "StringTools.h"

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendUnicodeEscape(std::string& out, unsigned int codeUnit) {
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHexDigits[(codeUnit >> shift) & 0xF];
    }
}

}  // namespace

void JsonText::AppendString(std::string& out, std::string_view text) {
    out += '"';
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = StringTools::Utf8SequenceLength(text, at);
        // A length of zero marks a byte that starts no well-formed sequence. Only that one byte is
        // escaped, and the scan resumes at the next byte.
        if (length == 0) {
            AppendUnicodeEscape(out, 0xDC00U + byte);
            ++at;
            continue;
        }
        if (length > 1) {
            out.append(text, at, length);
        } else if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20) {
            AppendUnicodeEscape(out, byte);
        } else {
            out += static_cast<char>(byte);
        }
        at += length;
    }
    out += '"';
}

std::string JsonText::String(std::string_view text) {
    std::string out;
    // Reserves room for the text and its two quotes; escapes can still grow the string past that.
    out.reserve(text.size() + 2);
    AppendString(out, text);
    return out;
}
