#include "FileParser.h"

#include <algorithm>

#include "Console.h"
#include "File.h"
#include "FileDictionary.h"
#include "IncludeSearch.h"

namespace {

// Calls keep(line) for every line of text (without its line feed) and rebuilds the text
// from the lines it keeps, each followed by one line feed.
template <typename KeepLine>
std::string FilterLines(const std::string& text, KeepLine keep) {
    std::string kept;
    kept.reserve(text.size());
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (keep(line)) {
            kept.append(line);
            kept.push_back('\n');
        }
    }
    return kept;
}

// A line whose last character (before an optional carriage return) is a backslash continues
// on the next line.
bool ContinuesOnNextLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return !line.empty() && line.back() == '\\';
}

}  // namespace

void FileParser::Parse(File* file) {
    Console::Progress("Parsing file ", file->path);
    StripBlanks(file);
    ParseIncludes(file);
    StripPragmaOnce(file);
}

bool FileParser::IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

void FileParser::StripBlanks(File* file) {
    // A blank line right after a continued line ends that line (a multi-line macro, say);
    // dropping it would glue the next line onto the macro, so it stays.
    bool previousContinues = false;
    file->content = FilterLines(file->content, [&previousContinues](std::string_view line) {
        const bool keep = !IsBlank(line) || previousContinues;
        previousContinues = ContinuesOnNextLine(line);
        return keep;
    });
}

bool FileParser::FindQuotedInclude(std::string_view line, std::string_view& includeText) {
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
    includeText = line.substr(open + 1, close == std::string_view::npos ? close : close - open - 1);
    return true;
}

void FileParser::ParseIncludes(File* file) {
    // The included files are loaded while this pass runs; the record keeps its address and
    // its content is only replaced once every line has been looked at.
    file->content = FilterLines(file->content, [file](std::string_view line) {
        std::string_view includeText;
        if (!FindQuotedInclude(line, includeText)) {
            return true;
        }
        const Waypath::Path resolved = IncludeSearch::Resolve(file->directory, includeText);
        file->includes.push_back(resolved);
        if (!FileDictionary::IsFileAlreadyLoaded(resolved)) {
            FileDictionary::ReadFile(resolved);
        }
        return false;
    });
}

void FileParser::StripPragmaOnce(File* file) {
    file->content = FilterLines(file->content, [](std::string_view line) {
        return line.find("#pragma once") == std::string_view::npos;
    });
}
