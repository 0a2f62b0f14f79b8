#pragma once

#include <string>
#include <vector>

namespace Argl {

// Byte-wise text helpers of the parser. Stateless; every function returns a new value.
class StringTools {
public:
    StringTools() = delete;

    static bool Contains(const std::string& text, char c);

    // An optional leading "-", one or more digits, then optionally "." and more digits.
    static bool IsNumeric(const std::string& text, bool allowDecimalPoint);

    // Converts a numeric text; isInt tells whether it had no ".". Returns false, writing
    // neither out-argument, when there is no number or it is out of range.
    static bool ParseNumber(const std::string& text, bool& isInt, long double& number);

    static std::string Replace(const std::string& text, char c, const std::string& replacement);
    static std::string Replace(const std::string& text, const std::string& pattern,
                               const std::string& replacement);

    static std::vector<std::string> SplitString(const std::string& text,
                                                const std::string& delimiter);
    static std::vector<std::string> SplitString(const std::string& text, char delimiter);

    // Lowers ASCII capitals and the Latin-1 capitals A, O and U with diaeresis.
    static std::string ToLower(const std::string& text);
};

}  // namespace Argl
