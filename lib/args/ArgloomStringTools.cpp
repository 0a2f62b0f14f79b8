/*
 * Implements the stateless byte-wise helpers. The single-char overloads wrap the char in a
 * one-character string and defer to the string versions, so both share one set of edge cases.
 */
#include "ArgloomStringTools.h"

#include <stdexcept>

namespace Argl {

bool StringTools::Contains(const std::string& text, char c) {
    return text.find(c) != std::string::npos;
}

bool StringTools::IsNumeric(const std::string& text, bool allowDecimalPoint) {
    std::size_t digits = 0;
    bool seenDecimalPoint = false;
    // A '-' is accepted only at index 0, and a '.' only once and only after a digit. So "-3.5"
    // passes with decimals allowed, while ".5", "-", "1.2.3", and "3.5" without decimals fail;
    // "1." passes because a digit was seen.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Compared as signed char: bytes from 0x80 up never count as digits.
        const signed char c = static_cast<signed char>(text[i]);
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '-' && i == 0) {
            continue;
        } else if (c == '.' && allowDecimalPoint && !seenDecimalPoint && digits > 0) {
            seenDecimalPoint = true;
        } else {
            return false;
        }
    }
    return digits > 0;
}

bool StringTools::ParseNumber(const std::string& text, bool& isInt, long double& number) {
    if (text.empty()) {
        return false;
    }
    // stold/stoll report a missing number or a range error by exception; neither leaves here.
    try {
        // The path is chosen by the '.' alone: "42" is read by stoll and sets isInt, and "2.5" is
        // read by stold and clears it.
        if (Contains(text, '.')) {
            // The result goes to a local first, so that on a throw neither out-argument is
            // written.
            const long double parsed = std::stold(text);
            number = parsed;
            isInt = false;
        } else {
            const long long parsed = std::stoll(text, nullptr, 10);
            number = static_cast<long double>(parsed);
            isInt = true;
        }
    } catch (const std::invalid_argument&) {
        return false;
    } catch (const std::out_of_range&) {
        return false;
    }
    return true;
}

std::string StringTools::Replace(const std::string& text, char c, const std::string& replacement) {
    return Replace(text, std::string(1, c), replacement);
}

std::string StringTools::Replace(const std::string& text, const std::string& pattern,
                                 const std::string& replacement) {
    // An empty pattern would match at every position without moving start, so the text is returned
    // as it is.
    if (pattern.empty()) {
        return text;
    }
    std::string result;
    result.reserve(text.size());
    std::size_t start = 0;
    for (std::size_t match = text.find(pattern); match != std::string::npos;
         match = text.find(pattern, start)) {
        result.append(text, start, match - start);
        result += replacement;
        // Searching resumes past the match, so matches never overlap: Replace("aaa", "aa", "b")
        // gives "ba".
        start = match + pattern.size();
    }
    result.append(text, start, std::string::npos);
    return result;
}

std::vector<std::string> StringTools::SplitString(const std::string& text,
                                                  const std::string& delimiter) {
    std::vector<std::string> pieces;
    // Empty text gives no pieces, not one empty piece.
    if (text.empty()) {
        return pieces;
    }
    // An empty delimiter splits the text into one piece per byte.
    if (delimiter.empty()) {
        pieces.reserve(text.size());
        for (const char c : text) {
            pieces.emplace_back(1, c);
        }
        return pieces;
    }
    std::size_t start = 0;
    for (std::size_t cut = text.find(delimiter); cut != std::string::npos;
         cut = text.find(delimiter, start)) {
        pieces.push_back(text.substr(start, cut - start));
        start = cut + delimiter.size();
    }
    // The rest after the last delimiter is always kept, so n delimiters give n + 1 pieces and
    // empty pieces stay: "a,,b," split at ',' gives "a", "", "b", "".
    pieces.push_back(text.substr(start));
    return pieces;
}

std::vector<std::string> StringTools::SplitString(const std::string& text, char delimiter) {
    return SplitString(text, std::string(1, delimiter));
}

std::string StringTools::ToLower(const std::string& text) {
    std::string lowered = text;
    for (char& c : lowered) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Adding 32 lowers each listed byte; all other bytes, lower-case ones included, are copied
        // unchanged.
        if ((byte >= 'A' && byte <= 'Z') || byte == 0xC4 || byte == 0xD6 || byte == 0xDC) {
            c = static_cast<char>(byte + 32);
        }
    }
    return lowered;
}

}  // namespace Argl
