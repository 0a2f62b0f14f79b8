#include "LineDirectives.h"

#include "File.h"
#include "LineReader.h"

void LineDirectives::Apply(File& file) {
    if (std::optional<std::string> annotated =
            Annotate(file.rawContent, file.content, file.path.ToString())) {
        file.content = std::move(*annotated);
    }
}

std::optional<std::string> LineDirectives::Annotate(std::string_view rawContent,
                                                    std::string_view content,
                                                    std::string_view pathText) {
    // The line passes only ever drop whole lines, so every kept line is the next raw line
    // with the same text. Only a blank line kept after a continued line can have a dropped
    // twin before it; taking the first match then numbers that blank line early, and the
    // next line, which no dropped line can equal, puts the numbering right again.
    std::string annotated;
    annotated.reserve(content.size() + content.size() / 4);
    LineReader raw(rawContent);
    LineReader kept(content);
    std::size_t rawNumber = 0;
    std::size_t lastNumber = 0;
    std::string_view keptLine;
    std::string_view rawLine;
    while (kept.Next(keptLine)) {
        do {
            if (!raw.Next(rawLine)) {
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

std::string LineDirectives::Directive(std::size_t line, std::string_view pathText) {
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
