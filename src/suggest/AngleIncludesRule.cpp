/*
 * Tries --angle-includes on a load that does not use it yet. When no include folder is given, it
 * first adds an -I for an includer's own folder. The candidate is the first angle include, over
 * all loaded files, that the include folders resolve; the options with it are loaded again, and a
 * cycle break may replace that trial. When that load reaches less and exact includes are off,
 * --exact-includes is tried as well. The suggestions are added only if the new trial reaches at
 * least as far as the old one. Otherwise a problem is recorded and the old trial is returned.
 */
#include "suggest/AngleIncludesRule.h"

#include <optional>

#include "File.h"
#include "IncludeSearch.h"
#include "LineScanner.h"
#include "suggest/CycleRule.h"
#include "suggest/FileKinds.h"

namespace {

std::optional<Suggestion> FirstAngleInclude(const SuggestState& state, const LoadResult& loaded) {
    // The folders come from the state passed in; Load passes one built over options that may
    // already hold the added -I.
    IncludeSearch search(state.SearchFolders());
    ScanOptions exact;
    exact.mode = IncludeMode::EXACT;
    for (const auto& file : loaded.files.GetAllFiles()) {
        // Each file's text is scanned again with IncludeMode::EXACT rather than read from its
        // stored scan.
        for (const IncludeRecord& include : LineScanner::Scan(file->text.View(), exact).includes) {
            std::optional<Waypath::Path> path;
            if (include.angle && (path = search.FindInFolders(include.name))) {
                return Suggestion{
                    SuggestState::Place(*file, include.rawLine),
                    "includes <" + std::string(include.name) + ">, which is " + path->ToString(),
                    {"--angle-includes"},
                    {},
                    {}};
            }
        }
    }
    return std::nullopt;
}

// With no -I folder given: the first angle include of a library header that stands in the
// includer's own folder (`#include <parser.h>` beside parser.h), which the build finds through
// an -I of that folder. Standard headers are the compiler's.
std::optional<Suggestion> OwnFolder(const LoadResult& loaded) {
    ScanOptions exact;
    exact.mode = IncludeMode::EXACT;
    for (const auto& file : loaded.files.GetAllFiles()) {
        const std::string path = file->path.ToString();
        const std::size_t slash = path.rfind('/');
        // A path with no slash, such as parser.c, stands in ".", while src/parser.c gives the
        // folder src.
        const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash);
        const IncludeSearch search({Waypath::Path(folder)});
        for (const IncludeRecord& include : LineScanner::Scan(file->text.View(), exact).includes) {
            if (include.angle && !FileKinds::IsStandardHeader(std::string(include.name)) &&
                search.FindInFolders(include.name)) {
                return Suggestion{SuggestState::Place(*file, include.rawLine),
                                  "includes <" + std::string(include.name) +
                                      ">, which stands in its own folder " + folder,
                                  {"-I", folder},
                                  {},
                                  {}};
            }
        }
    }
    return std::nullopt;
}

}  // namespace

Trial AngleIncludesRule::Load(SuggestState& state, Trial trial) const {
    // Nothing to try when the load failed or angle includes are already on.
    if (!trial.loaded || state.Current().angleIncludes) {
        return trial;
    }
    Options withAngle = state.Current();
    std::optional<Suggestion> folder;
    // With no include folder, no angle include could resolve, so the own-folder -I is applied
    // first; if none is found, the rule stops.
    if (withAngle.includeDirs.empty()) {
        folder = OwnFolder(*trial.loaded);
        if (!folder) {
            return trial;
        }
        SuggestState::Apply(withAngle, *folder);
    }
    // The search in FirstAngleInclude reads its folders from this state, so it sees the -I just
    // applied.
    SuggestState withFolder(withAngle, {});
    std::optional<Suggestion> found = FirstAngleInclude(withFolder, *trial.loaded);
    if (!found) {
        return trial;
    }
    SuggestState::Apply(withAngle, *found);
    Trial angle = Trial::Of(withAngle);
    // A cycle through a file of a second build mode: inlined, it breaks.
    std::optional<CycleRule::Break> broken = CycleRule::Find(withAngle, angle);
    if (broken) {
        angle = std::move(broken->trial);
    }
    std::optional<Suggestion> exactToo;
    // When the angle trial reaches less and exact includes are off, the load is tried again with
    // --exact-includes added, once more allowing a cycle break.
    if (angle.reached < trial.reached && !state.Current().exactIncludes) {
        exactToo = Suggestion{found->place,
                              "angle includes in comments would be followed too",
                              {"--exact-includes"},
                              {},
                              {}};
        SuggestState::Apply(withAngle, *exactToo);
        angle = Trial::Of(withAngle);
        broken = CycleRule::Find(withAngle, angle);
        if (broken) {
            angle = std::move(broken->trial);
        }
    }
    // Still reaching less: the angle suggestion becomes a problem that quotes the failure, and the
    // original trial stands.
    if (angle.reached < trial.reached) {
        state.Problem(found->place,
                      found->why + ", and following angle includes fails with " + angle.Failure());
        return trial;
    }
    // Added in the order they were applied: folder, angle includes, exact includes, then the cycle
    // break.
    if (folder) {
        state.Add(std::move(*folder));
    }
    state.Add(std::move(*found));
    if (exactToo) {
        state.Add(std::move(*exactToo));
    }
    if (broken) {
        state.Add(std::move(broken->suggestion));
    }
    return angle;
}
