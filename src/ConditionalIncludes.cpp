#include "ConditionalIncludes.h"

#include "Console.h"
#include "File.h"
#include "FileParser.h"
#include "LineReader.h"

namespace {

enum class Directive { OPENS, CLOSES, OTHER };

bool IsIdentifierChar(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           ch == '_';
}

// A hash mark as the first character of the line, then the directive's name; blanks may
// stand before and after the hash mark.
Directive Classify(std::string_view line) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string_view::npos || line[at] != '#') {
        return Directive::OTHER;
    }
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string_view::npos) {
        return Directive::OTHER;
    }
    std::size_t end = at;
    while (end < line.size() && IsIdentifierChar(line[end])) {
        ++end;
    }
    const std::string_view name = line.substr(at, end - at);
    if (name == "if" || name == "ifdef" || name == "ifndef") {
        return Directive::OPENS;
    }
    if (name == "endif") {
        return Directive::CLOSES;
    }
    return Directive::OTHER;
}

}  // namespace

void ConditionalIncludes::Warn(const File& file) {
    for (const std::size_t line : Find(file.rawContent)) {
        Console::Warn("Warning! Quoted include inside a conditional block! Path: ", file.path,
                      line);
    }
}

std::vector<std::size_t> ConditionalIncludes::Find(std::string_view text) {
    std::vector<std::size_t> found;
    std::size_t depth = 0;
    std::size_t number = 0;
    LineReader lines(text);
    for (std::string_view line; lines.Next(line);) {
        ++number;

        std::string_view includeText;
        if (depth > 0 && FileParser::FindQuotedInclude(line, includeText)) {
            found.push_back(number);
        }
        switch (Classify(line)) {
            case Directive::OPENS:
                ++depth;
                break;
            case Directive::CLOSES:
                // A stray #endif is the compiler's business; it must not hide later blocks.
                if (depth > 0) {
                    --depth;
                }
                break;
            case Directive::OTHER:
                break;
        }
    }
    return found;
}
