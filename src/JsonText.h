#pragma once

#include <string>
#include <string_view>

// Writes JSON strings for paths and names, whose bytes need not be UTF-8. Well-formed UTF-8
// passes as it is; every other byte (0x80 to 0xFF) becomes the escape of the lone surrogate
// U+DC00 plus that byte ("\udcff" for 0xFF), the form a program reading file names back
// undoes to the original bytes (Python: text.encode("utf-8", "surrogateescape")).
class JsonText {
public:
    // The text between double quotes, escaped.
    static void AppendString(std::string& out, std::string_view text);
    static std::string String(std::string_view text);
};
