#include "FileParser.h"

#include <algorithm>
#include <vector>

#include "Console.h"
#include "File.h"
#include "FileDictionary.h"
#include "IncludeSearch.h"

namespace {

// Filters the lines of a text in place. The kept lines move towards the front; the lines
// not read yet are untouched, so a view of the line being looked at stays valid while the
// keep decision runs (and, for includes, while other files load).
class LineFilter {
public:
    explicit LineFilter(std::string& text) : text_(text) {
        // A final line without a line feed gets one, so that no kept line ever grows.
        if (!text_.empty() && text_.back() != '\n') {
            text_.push_back('\n');
        }
    }

    bool Done() const { return read_ == text_.size(); }

    std::string_view NextLine() {
        const std::size_t end = text_.find('\n', read_);
        const std::string_view line(text_.data() + read_, end - read_);
        lineStart_ = read_;
        read_ = end + 1;
        return line;
    }

    // Keeps the line last returned by NextLine, with its line feed.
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
    explicit IncludePass(File* parsed) : file(parsed), lines(parsed->content) {}

    File* file;
    LineFilter lines;
};

}  // namespace

std::optional<Fatal> FileParser::Parse(File* file) {
    BeginParse(file);
    if (std::optional<Fatal> fatal = ParseIncludes(file)) {
        return fatal;
    }
    StripPragmaOnce(file);
    return std::nullopt;
}

bool FileParser::IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

void FileParser::StripBlanks(File* file) {
    // A blank line right after a continued line ends that line (a multi-line macro, say);
    // dropping it would glue the next line onto the macro, so it stays.
    bool previousContinues = false;
    FilterLines(file->content, [&previousContinues](std::string_view line) {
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

std::optional<Fatal> FileParser::ParseIncludes(File* file) {
    // Loading is depth first: a newly found include is read and parsed before the next line
    // of its includer. The waiting passes live on an explicit stack rather than the call
    // stack, so that include chains of any depth load without exhausting it.
    std::vector<IncludePass> passes;
    passes.emplace_back(file);
    while (!passes.empty()) {
        IncludePass& pass = passes.back();
        if (pass.lines.Done()) {
            File* parsed = pass.file;
            pass.lines.Finish();
            passes.pop_back();
            // The file that this call began with finishes in Parse.
            if (parsed != file) {
                StripPragmaOnce(parsed);
            }
            continue;
        }
        std::string_view includeText;
        if (!FindQuotedInclude(pass.lines.NextLine(), includeText)) {
            pass.lines.KeepLine();
            continue;
        }
        const Waypath::Path& resolved = pass.file->includes.emplace_back(
            IncludeSearch::Resolve(pass.file->directory, includeText));
        if (FileDictionary::IsFileAlreadyLoaded(resolved)) {
            continue;
        }
        File* included = nullptr;
        if (std::optional<Fatal> fatal = FileDictionary::LoadRecord(resolved, included)) {
            return fatal;
        }
        if (included != nullptr) {
            BeginParse(included);
            passes.emplace_back(included);  // `pass` and `resolved` are not used after this
        }
    }
    return std::nullopt;
}

void FileParser::StripPragmaOnce(File* file) {
    FilterLines(file->content, [](std::string_view line) {
        return line.find("#pragma once") == std::string_view::npos;
    });
}
