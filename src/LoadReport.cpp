/*
 * Builds the LoadReport that the graph and the JSON listing show from a finished load. Each loaded
 * record gets a list of its include lines, and inline records are noted. The report also keeps the
 * sources, the files that could not be read, and the header layout, plus the isolation plan when
 * --isolate is given and the headers have an order. Describe turns one scanned include record into
 * an IncludeLine. For a kept line it finds the path again with an include search built as the
 * loader's is.
 */
#include "LoadReport.h"

#include <unordered_map>

#include "CodeBase.h"
#include "File.h"
#include "IncludeSearch.h"
#include "MovedIncludes.h"
#include "PublicHeaders.h"
#include "SourceFile.h"

namespace {

IncludeLine Describe(const File& file, std::size_t index, const IncludeSearch& search,
                     CodeBase& code) {
    const IncludeRecord& include = file.scan.includes[index];
    IncludeLine line;
    line.line = include.rawLine;
    line.name = include.name;
    line.angle = include.angle;
    line.action = include.action;
    line.moved = MovedIncludes::Moves(file, index, code).has_value();
    // A kept line gets no target. Followed and inlined lines point to their record, which may be
    // one that could not be opened.
    line.target = include.action == IncludeAction::KEPT ? nullptr : include.file;
    if (line.target != nullptr) {
        line.resolvedPath = line.target->path.ToString();
    } else if (include.action == IncludeAction::KEPT) {
        // A kept line's file is never opened, so no record says where it leads.
        const std::optional<Waypath::Path> path =
            include.angle
                ? search.FindInFolders(include.name)
                : std::optional<Waypath::Path>(search.Resolve(file.directory, include.name));
        line.resolvedPath = path ? path->ToString() : std::string();
    }
    return line;
}

}  // namespace

LoadReport LoadReports::OfRun(const Options& options, const LoadResult& loaded, CodeBase& code) {
    LoadReport report;
    // Built from the same folders and dictionary as the load, so kept lines resolve as they did
    // then.
    const IncludeSearch search = IncludeSearch::OfFolders(options.includeDirs, loaded.files);
    const auto& records = loaded.files.GetAllFiles();
    report.files.reserve(records.size());
    report.includeLines.reserve(records.size());
    for (const auto& record : records) {
        const File& file = *record;
        report.files.push_back(&file);
        // Emplacing one list per record keeps includeLines aligned with files: index i in both is
        // the same record.
        std::vector<IncludeLine>& lines = report.includeLines.emplace_back();
        lines.reserve(file.scan.includes.size());
        for (std::size_t index = 0; index < file.scan.includes.size(); ++index) {
            lines.push_back(Describe(file, index, search, code));
        }
        if (file.type == INLINE) {
            report.inlineFiles.push_back(&file);
        }
    }
    const auto& sources = loaded.files.GetAllSourceFiles();
    report.sources.assign(sources.begin(), sources.end());

    for (const ReadFailure& failure : loaded.failures) {
        report.unopened.push_back(
            {failure.record, failure.includer, failure.includeLine, failure.error});
    }

    const auto& headers = loaded.files.GetAllHeaderFiles();
    const std::vector<const HeaderFile*> loadOrder(headers.begin(), headers.end());
    // Without --private-headers this stays empty, so IsPublic counts every header as public.
    if (options.PrivateHeaders()) {
        report.publicHeaders =
            PublicHeaders::Reach(PublicHeaders::InputRecords(options.inputs, loaded.files));
    }
    // The layout is filled even when a block comes back. A block means the headers have no order.
    report.block = Merger::LayOutHeaders(
        loadOrder, report.publicHeaders ? &*report.publicHeaders : nullptr, report.layout);
    // Isolation is planned only when the layout succeeded, so isolation is present only when the
    // block is empty.
    if (options.isolate && !report.block) {
        report.isolation = Isolation::Plan(report.layout.privatePart, loaded.files);
        report.layout.privatePart = report.isolation->HeaderOrder();
    }
    return report;
}
