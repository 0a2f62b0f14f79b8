#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "Isolation.h"
#include "LineScanner.h"
#include "LoadResult.h"
#include "Merger.h"
#include "Options.h"

class CodeBase;
class File;
class SourceFile;

struct IncludeLine {
    std::size_t line = 0;
    // Between the quotes or brackets, as written; a view of the including file's text.
    std::string_view name;
    bool angle = false;
    IncludeAction action = IncludeAction::NOT_FOLLOWED;
    // Followed or inline: the record it leads to (perhaps one that could not be opened).
    const File* target = nullptr;
    // The path it resolved to; empty when it resolved to none.
    std::string resolvedPath;
    // --warn-moved names it.
    bool moved = false;
};

// A file that could not be opened or read; its record stays, empty.
struct UnopenedFile {
    const File* record = nullptr;
    // The file whose include line asked for it, and that line; null and 0 for an --in file.
    const File* includer = nullptr;
    std::size_t line = 0;
    // The errno of the failure; 0 when it is not known.
    int error = 0;
};

// Everything the graph and the JSON listing show about a run that has loaded its files.
struct LoadReport {
    // Every record, in load order, and for each its include lines in line order.
    std::vector<const File*> files;
    std::vector<std::vector<IncludeLine>> includeLines;
    std::vector<const SourceFile*> sources;
    std::vector<const File*> inlineFiles;
    std::vector<UnopenedFile> unopened;
    // Given with --private-headers: the headers of the merged header.
    std::optional<std::unordered_set<const File*>> publicHeaders;
    // The headers as the merge writes them, or why it cannot.
    Merger::HeaderLayout layout;
    std::optional<Merger::HeaderBlock> block;
    // Given with --isolate (when the headers have an order): where each private header
    // stands and what each source renames. The layout's private part is then in that order.
    std::optional<IsolationPlan> isolation;

    // Whether the merged header holds this header.
    bool IsPublic(const File* header) const {
        return !publicHeaders || publicHeaders->count(header) != 0;
    }
};

class LoadReports {
public:
    // Gathers the report from what the run loaded. Where a kept include line leads is worked
    // out again from its name, as the loader did.
    // `code` is the run's view of the loaded code, shared with the warnings.
    static LoadReport OfRun(const Options& options, const LoadResult& loaded, CodeBase& code);
};
