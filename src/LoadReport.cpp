#include "LoadReport.h"

#include <unordered_map>

#include "File.h"
#include "FileDictionary.h"
#include "IncludeSearch.h"
#include "MovedIncludes.h"
#include "PublicHeaders.h"
#include "SourceFile.h"

namespace {

// Where an include line leads, as the loader resolves it: a quoted name always names a path,
// an angle name only one found under a search folder with --angle-includes.
std::optional<Waypath::Path> Resolve(const File& includer, const IncludeRecord& include,
                                     const Options& options) {
    if (!include.angle) {
        return IncludeSearch::Resolve(includer.directory, include.name);
    }
    if (options.angleIncludes) {
        return IncludeSearch::FindInFolders(include.name);
    }
    return std::nullopt;
}

IncludeLine Describe(const File& file, std::size_t index, const Options& options) {
    const IncludeRecord& include = file.scan.includes[index];
    IncludeLine line;
    line.line = include.rawLine;
    line.name = include.name;
    line.angle = include.angle;
    line.moved = !MovedIncludes::Moves(file, index).empty();
    const File* included = index < file.includedFiles.size() ? file.includedFiles[index] : nullptr;
    if (included != nullptr) {
        line.target = included;
        line.resolvedPath = included->path.ToString();
        line.action = included->type == INLINE ? IncludeAction::Inline : IncludeAction::Followed;
        return line;
    }
    const std::optional<Waypath::Path> path = Resolve(file, include, options);
    if (path) {
        line.resolvedPath = path->ToString();
    }
    if (!include.dropped) {
        line.action = path ? IncludeAction::Kept : IncludeAction::NotFollowed;
        return line;
    }
    // A dropped line that leads to no readable record asked for a file that could not be
    // opened: the record stays.
    line.target = path ? FileDictionary::FindFile(*path) : nullptr;
    line.action = line.target != nullptr && line.target->type == INLINE ? IncludeAction::Inline
                                                                        : IncludeAction::Followed;
    return line;
}

}  // namespace

LoadReport LoadReports::OfRun(const Options& options) {
    LoadReport report;
    const auto& records = *FileDictionary::GetAllFiles();
    report.files.reserve(records.size());
    report.includeLines.reserve(records.size());
    for (const auto& record : records) {
        const File& file = *record;
        report.files.push_back(&file);
        std::vector<IncludeLine>& lines = report.includeLines.emplace_back();
        lines.reserve(file.scan.includes.size());
        for (std::size_t index = 0; index < file.scan.includes.size(); ++index) {
            lines.push_back(Describe(file, index, options));
        }
        if (file.type == INLINE) {
            report.inlineFiles.push_back(&file);
        }
    }
    const auto& sources = *FileDictionary::GetAllSourceFiles();
    report.sources.assign(sources.begin(), sources.end());

    // Each unopened file's record was made for the first line that reached it; a later line
    // finds the record and leads to it like any other.
    std::unordered_map<const File*, std::size_t> unopenedAt;
    for (const auto& [record, error] : FileDictionary::UnreadableRecords()) {
        unopenedAt.emplace(record, report.unopened.size());
        report.unopened.push_back({record, nullptr, 0, error});
    }
    for (std::size_t at = 0; at < report.files.size(); ++at) {
        const File* file = report.files[at];
        for (std::size_t index = 0; index < report.includeLines[at].size(); ++index) {
            const IncludeLine& line = report.includeLines[at][index];
            const auto unopened = unopenedAt.find(line.target);
            const bool firstReach =
                index >= file->includedFiles.size() || file->includedFiles[index] == nullptr;
            if (unopened != unopenedAt.end() && firstReach &&
                report.unopened[unopened->second].includer == nullptr) {
                report.unopened[unopened->second].includer = file;
                report.unopened[unopened->second].line = line.line;
            }
        }
    }

    const auto& headers = *FileDictionary::GetAllHeaderFiles();
    const std::vector<const HeaderFile*> loadOrder(headers.begin(), headers.end());
    if (options.privateHeaders) {
        report.publicHeaders = PublicHeaders::Reach(PublicHeaders::InputRecords(options.inputs));
    }
    report.block = Merger::LayOutHeaders(
        loadOrder, report.publicHeaders ? &*report.publicHeaders : nullptr, report.layout);
    return report;
}
