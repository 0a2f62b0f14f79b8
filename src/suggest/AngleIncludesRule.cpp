#include "suggest/AngleIncludesRule.h"

#include <optional>

#include "File.h"
#include "IncludeSearch.h"
#include "LineScanner.h"
#include "suggest/CycleRule.h"

namespace {

std::optional<Suggestion> FirstAngleInclude(const SuggestState& state, const LoadResult& loaded) {
    IncludeSearch search(state.SearchFolders());
    ScanOptions exact;
    exact.mode = IncludeMode::EXACT;
    for (const auto& file : loaded.files.GetAllFiles()) {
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

}  // namespace

Trial AngleIncludesRule::Load(SuggestState& state, Trial trial) const {
    if (!trial.loaded || state.Current().angleIncludes || state.Current().includeDirs.empty()) {
        return trial;
    }
    std::optional<Suggestion> found = FirstAngleInclude(state, *trial.loaded);
    if (!found) {
        return trial;
    }
    Options withAngle = state.Current();
    SuggestState::Apply(withAngle, *found);
    Trial angle = Trial::Of(withAngle);
    // A cycle through a file of a second build mode: inlined, it breaks.
    std::optional<CycleRule::Break> broken = CycleRule::Find(withAngle, angle);
    if (broken) {
        angle = std::move(broken->trial);
    }
    std::optional<Suggestion> exactToo;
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
    if (angle.reached < trial.reached) {
        state.Problem(found->place,
                      found->why + ", and following angle includes fails with " + angle.Failure());
        return trial;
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
