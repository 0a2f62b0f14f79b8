#include "FileParser.h"

#include <vector>

#include "Console.h"
#include "File.h"
#include "FileDictionary.h"

namespace {

// Cuts the first line (without its line feed) off the front of rest.
std::string_view TakeLine(std::string_view& rest) {
    const std::size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return line;
}

void AppendLine(std::string& text, std::string_view line) {
    text.append(line);
    text.push_back('\n');
}

// Calls keep(line) for every line of text and rebuilds the text from the lines it keeps,
// each followed by one line feed.
template <typename KeepLine>
std::string FilterLines(const std::string& text, KeepLine keep) {
    std::string kept;
    kept.reserve(text.size());
    for (std::string_view rest(text); !rest.empty();) {
        const std::string_view line = TakeLine(rest);
        if (keep(line)) {
            AppendLine(kept, line);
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

// The passes that run before the include pass.
void BeginParse(File* file) {
    Console::Progress("Parsing file ", file->path);
    FileParser::StripBlanks(file);
}

// The include pass of one file, suspended while the files it reaches are loaded.
struct IncludePass {
    explicit IncludePass(File* parsed) : file(parsed), rest(parsed->content) {
        kept.reserve(parsed->content.size());
    }

    File* file;
    std::string_view rest;  // the lines not looked at yet; content stays unchanged meanwhile
    std::string kept;
};

}  // namespace

void FileParser::Parse(File* file) {
    BeginParse(file);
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
    // Loading is depth first: a newly found include is read and parsed before the next line
    // of its includer. The waiting passes live on an explicit stack rather than the call
    // stack, so that include chains of any depth load without exhausting it.
    std::vector<IncludePass> passes;
    passes.emplace_back(file);
    while (!passes.empty()) {
        IncludePass& pass = passes.back();
        if (pass.rest.empty()) {
            File* parsed = pass.file;
            parsed->content = std::move(pass.kept);
            passes.pop_back();
            // The file that this call began with finishes in Parse.
            if (parsed != file) {
                StripPragmaOnce(parsed);
            }
            continue;
        }
        const std::string_view line = TakeLine(pass.rest);
        std::string_view includeText;
        if (!FindQuotedInclude(line, includeText)) {
            AppendLine(pass.kept, line);
            continue;
        }
        const Waypath::Path& resolved =
            pass.file->includes.emplace_back(pass.file->directory + std::string(includeText));
        if (FileDictionary::IsFileAlreadyLoaded(resolved)) {
            continue;
        }
        if (File* included = FileDictionary::LoadRecord(resolved)) {
            BeginParse(included);
            passes.emplace_back(included);  // `pass` and `resolved` are not used after this
        }
    }
}

void FileParser::StripPragmaOnce(File* file) {
    file->content = FilterLines(file->content, [](std::string_view line) {
        return line.find("#pragma once") == std::string_view::npos;
    });
}
