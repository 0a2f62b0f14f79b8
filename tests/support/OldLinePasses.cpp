#include "OldLinePasses.h"

#include <algorithm>

namespace oldpasses {
namespace {

// Reads and writes one buffer at once: write_ never passes lineStart_, so kept lines only move
// left and the copy never overruns unread text.
class LineFilter {
public:
    // Appending the missing final newline lets NextLine always find a '\n'. As a result, a
    // filtered text that was not empty always ends in one.
    explicit LineFilter(std::string& text) : text_(text) {
        if (!text_.empty() && text_.back() != '\n') {
            text_.push_back('\n');
        }
    }

    bool Done() const { return read_ == text_.size(); }

    // The returned view points into text_ and stays valid only until the next KeepLine, which may
    // overwrite the bytes before read_.
    std::string_view NextLine() {
        const std::size_t end = text_.find('\n', read_);
        const std::string_view line(text_.data() + read_, end - read_);
        lineStart_ = read_;
        read_ = end + 1;
        return line;
    }

    // Copies the line with its newline. When nothing has been dropped yet, write_ equals
    // lineStart_ and the copy is skipped.
    void KeepLine() {
        const std::size_t length = read_ - lineStart_;
        if (write_ != lineStart_) {
            std::copy(text_.begin() + static_cast<std::ptrdiff_t>(lineStart_),
                      text_.begin() + static_cast<std::ptrdiff_t>(read_),
                      text_.begin() + static_cast<std::ptrdiff_t>(write_));
        }
        write_ += length;
    }

    void Finish() { text_.resize(write_); }

private:
    std::string& text_;
    std::size_t read_ = 0;
    std::size_t write_ = 0;
    std::size_t lineStart_ = 0;
};

// keep is called once per line, in order. A lambda that keeps state can therefore look at the line
// before, as StripBlanks does.
template <typename KeepLine>
void FilterLines(std::string& text, KeepLine keep) {
    LineFilter filter(text);
    while (!filter.Done()) {
        if (keep(filter.NextLine())) {
            filter.KeepLine();
        }
    }
    filter.Finish();
}

class LineReader {
public:
    explicit LineReader(std::string_view text) : rest_(text) {}

    // A trailing newline ends the text: "a\n" gives one line, "a\n\n" gives "a" and "". A last
    // line without a newline is still returned.
    bool Next(std::string_view& line) {
        if (rest_.empty()) {
            return false;
        }
        const std::size_t end = rest_.find('\n');
        line = rest_.substr(0, end);
        rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
        return true;
    }

private:
    std::string_view rest_;
};

// A trailing '\r' is ignored, so a CRLF line ending in '\\' still counts as continued.
bool ContinuesOnNextLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return !line.empty() && line.back() == '\\';
}

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Matches "#include" anywhere in the line, even in a comment. An angle include has no quote and
// gives false, so that line stays.
bool FindQuotedText(std::string_view line, std::string_view& includeText) {
    constexpr std::string_view kDirective = "#include";
    const std::size_t directive = line.find(kDirective);
    if (directive == std::string_view::npos) {
        return false;
    }
    const std::size_t open = line.find('"', directive + kDirective.size());
    if (open == std::string_view::npos) {
        return false;
    }
    const std::size_t close = line.find('"', open + 1);
    // With no closing quote, the count is npos and the text runs to the end of the line: #include
    // "a.h gives a.h.
    includeText = line.substr(open + 1, close == std::string_view::npos ? close : close - open - 1);
    return true;
}

enum class Directive { OPENS, CLOSES, OTHER };

bool IsIdentifierChar(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
           ch == '_';
}

// Spaces and tabs may stand on either side of '#', so "  #  ifdef X" opens a block. #else and
// #elif are OTHER and leave the depth alone.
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

std::string Directive(std::size_t line, std::string_view pathText) {
    std::string directive = "#line " + std::to_string(line) + " \"";
    for (const char ch : pathText) {
        if (ch == '\\' || ch == '"') {
            directive.push_back('\\');
        }
        directive.push_back(ch);
    }
    directive += "\"\n";
    return directive;
}

}  // namespace

Reduced Reduce(std::string_view raw) {
    Reduced reduced;
    reduced.kept = std::string(raw);
    reduced.includeNames = ReduceInPlace(reduced.kept);
    return reduced;
}

// The order matters: blanks go first, and the include pass drops each line it records, so its
// names follow the order of the file.
std::vector<std::string> ReduceInPlace(std::string& text) {
    std::vector<std::string> includeNames;
    StripBlanks(text);
    FilterLines(text, [&includeNames](std::string_view line) {
        std::string_view includeText;
        if (!FindQuotedText(line, includeText)) {
            return true;
        }
        includeNames.emplace_back(includeText);
        return false;
    });
    StripPragmaOnce(text);
    return includeNames;
}

// previousContinues is updated for every line, dropped or not. After "x \\" a blank line stays; a
// second blank line after it goes.
void StripBlanks(std::string& text) {
    bool previousContinues = false;
    FilterLines(text, [&previousContinues](std::string_view line) {
        const bool keep = !IsBlank(line) || previousContinues;
        previousContinues = ContinuesOnNextLine(line);
        return keep;
    });
}

void StripPragmaOnce(std::string& text) {
    FilterLines(text, [](std::string_view line) {
        return line.find("#pragma once") == std::string_view::npos;
    });
}

bool FindQuotedInclude(std::string_view line, std::string_view& includeText) {
    return FindQuotedText(line, includeText);
}

// The include test comes before Classify, so a block's own #if line never counts. An #endif at
// depth 0 is ignored instead of going below zero.
std::vector<std::size_t> ConditionalLines(std::string_view raw) {
    std::vector<std::size_t> found;
    std::size_t depth = 0;
    std::size_t number = 0;
    LineReader lines(raw);
    for (std::string_view line; lines.Next(line);) {
        ++number;
        std::string_view includeText;
        if (depth > 0 && FindQuotedText(line, includeText)) {
            found.push_back(number);
        }
        switch (Classify(line)) {
            case Directive::OPENS:
                ++depth;
                break;
            case Directive::CLOSES:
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

std::optional<std::string> Annotate(std::string_view raw, std::string_view kept,
                                    std::string_view pathText) {
    std::string annotated;
    annotated.reserve(kept.size() + kept.size() / 4);
    LineReader rawLines(raw);
    LineReader keptLines(kept);
    std::size_t rawNumber = 0;
    std::size_t lastNumber = 0;
    std::string_view keptLine;
    std::string_view rawLine;
    while (keptLines.Next(keptLine)) {
        do {
            // Running out of raw lines means a kept line is not in the raw text in order, so no
            // annotation is given at all.
            if (!rawLines.Next(rawLine)) {
                return std::nullopt;
            }
            ++rawNumber;
        } while (rawLine != keptLine);
        if (lastNumber == 0 || rawNumber != lastNumber + 1) {
            annotated += Directive(rawNumber, pathText);
        }
        lastNumber = rawNumber;
        annotated.append(keptLine);
        annotated.push_back('\n');
    }
    return annotated;
}

}  // namespace oldpasses
