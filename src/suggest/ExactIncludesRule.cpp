/*
 * Decides whether --exact-includes should be suggested by comparing the load's include lines with
 * a rescan of each file in exact mode. Lines found by only one of the two scans are checked in a
 * fixed order: a default-only line that closes a header cycle, then one that names a file that
 * cannot be opened, then an exact-only quoted line whose file exists. The first match becomes the
 * reason. Load then reloads with the option, adds --keep when that exposes a header that includes
 * a source, and keeps the result only if it is no worse.
 */
#include "suggest/ExactIncludesRule.h"

#include <algorithm>
#include <optional>

#include "File.h"
#include "IncludeSearch.h"
#include "LineScanner.h"
#include "suggest/FileKinds.h"

namespace {

// An include line that only one of the two recognitions finds.
struct Difference {
    // The file holding the line. It and `include` point into the LoadResult, so a Difference is
    // valid only while that load lives.
    const File* file = nullptr;
    const IncludeRecord* include = nullptr;  // a default-only line: from the load
    std::size_t line = 0;
    std::string name;
    bool angle = false;
};

// Lines are matched by raw line number and bracket kind only, not by name. A line whose name
// differs but whose place matches counts as found by both scans.
void Differences(const LoadResult& loaded, std::vector<Difference>& defaultOnly,
                 std::vector<Difference>& exactOnly) {
    ScanOptions exact;
    exact.mode = IncludeMode::EXACT;
    for (const auto& file : loaded.files.GetAllFiles()) {
        // Each file's text is scanned again in exact mode, and the result is compared in both
        // directions with the scan the load made.
        const ScanResult scan = LineScanner::Scan(file->text.View(), exact);
        const auto lineIn = [](const std::vector<IncludeRecord>& includes, std::size_t line,
                               bool angle) {
            return std::any_of(includes.begin(), includes.end(),
                               [line, angle](const IncludeRecord& include) {
                                   return include.rawLine == line && include.angle == angle;
                               });
        };
        for (const IncludeRecord& include : file->scan.includes) {
            if (!lineIn(scan.includes, include.rawLine, include.angle)) {
                defaultOnly.push_back({file.get(), &include, include.rawLine,
                                       std::string(include.name), include.angle});
            }
        }
        for (const IncludeRecord& include : scan.includes) {
            if (!lineIn(file->scan.includes, include.rawLine, include.angle)) {
                exactOnly.push_back({file.get(), nullptr, include.rawLine,
                                     std::string(include.name), include.angle});
            }
        }
    }
}

// The source that a header includes, for a mode the build does not select.
std::optional<Suggestion> KeepIncludedSource(const LoadResult& loaded) {
    // Only the first header-to-source include that the load followed is used, in the order of
    // GetAllHeaderFiles.
    for (const HeaderFile* header : loaded.files.GetAllHeaderFiles()) {
        for (const IncludeRecord& include : header->scan.includes) {
            if (include.action == IncludeAction::FOLLOWED && include.file != nullptr &&
                include.file->type == SOURCE) {
                return Suggestion{SuggestState::Place(*header, include.rawLine),
                                  "the header includes the source " +
                                      include.file->path.ToString() +
                                      ", which is merged on its own",
                                  {"--keep", CodeBase(loaded).PatternFor(*include.file)},
                                  {},
                                  {}};
            }
        }
    }
    return std::nullopt;
}

// The order of the three checks sets the message when more than one applies. A cycle is only
// blamed on a line when the trial actually failed with a cycle.
std::optional<Suggestion> Reason(const SuggestState& state, const Trial& trial) {
    std::vector<Difference> defaultOnly;
    std::vector<Difference> exactOnly;
    Differences(*trial.loaded, defaultOnly, exactOnly);
    // A cycle through a line the preprocessor never sees.
    if (trial.IsCycle()) {
        for (const Difference& line : defaultOnly) {
            // The line must run from a header to a header, since a cycle counted here is one among
            // headers.
            if (line.include->file != nullptr && line.include->file->type == HEADER &&
                line.file->type == HEADER) {
                return Suggestion{SuggestState::Place(*line.file, line.line),
                                  "an include line in a comment, a string or #if 0 makes "
                                  "a header include cycle",
                                  {"--exact-includes"},
                                  {},
                                  {}};
            }
        }
    }
    // A file that cannot be opened, asked for by such a line.
    for (const ReadFailure& failure : trial.loaded->failures) {
        for (const Difference& line : defaultOnly) {
            // The failure must be at the same file and line as the default-only line, so a failure
            // at any other include line is not blamed on the default recognition.
            if (failure.kind == ReadFailure::Kind::INCLUDE && failure.includer == line.file &&
                failure.includeLine == line.line) {
                return Suggestion{SuggestState::Place(*line.file, line.line),
                                  "an include line in a comment, a string or #if 0 names "
                                  "a file that cannot be opened",
                                  {"--exact-includes"},
                                  {},
                                  {}};
            }
        }
    }
    // An include that the default recognition misses ("#  include").
    IncludeSearch search(state.SearchFolders());
    // Angle includes are skipped. Only a quoted name that resolves through the search folders to
    // an existing file shows that the default scan missed an include.
    for (const Difference& line : exactOnly) {
        if (!line.angle &&
            FileKinds::Exists(search.Resolve(line.file->directory, line.name).ToString())) {
            return Suggestion{SuggestState::Place(*line.file, line.line),
                              "an include line with blanks after the hash is not followed",
                              {"--exact-includes"},
                              {},
                              {}};
        }
    }
    return std::nullopt;
}

}  // namespace

Trial ExactIncludesRule::Load(SuggestState& state, Trial trial) const {
    // No suggestion is made when the option is already in effect or when the load produced no
    // files.
    if (!trial.loaded || state.Current().exactIncludes) {
        return trial;
    }
    std::optional<Suggestion> reason = Reason(state, trial);
    if (!reason) {
        return trial;
    }
    Options withExact = state.Current();
    SuggestState::Apply(withExact, *reason);
    Trial exact = Trial::Of(withExact);
    std::optional<Suggestion> keep;
    // The failure text is matched by prefix. The option alone can expose such a header, and --keep
    // is suggested along with it so that the comparison below sees the load the user would get.
    if (exact.loaded && exact.failure.rfind("Fail! Header file includes a source file!", 0) == 0) {
        keep = KeepIncludedSource(*exact.loaded);
        if (keep) {
            SuggestState::Apply(withExact, *keep);
            exact = Trial::Of(withExact);
        }
    }
    // A cycle the default recognition never saw: better without.
    if (exact.reached < trial.reached ||
        (exact.reached == trial.reached && exact.IsCycle() && !trial.IsCycle())) {
        return trial;
    }
    // The reason is added before --keep, so the suggestions appear in the order they were applied.
    state.Add(std::move(*reason));
    if (keep) {
        state.Add(std::move(*keep));
    }
    return exact;
}
