/*
 * Finds a header include cycle that inlining a single header breaks. The cycle's headers are
 * recovered by matching each followed header include against the "Fail! Cycle:" lines of the
 * trial's failure text. Nothing is tried unless at least one of those include lines stands in a
 * conditional block. Candidates are reloaded with --inline from the smallest header upward, and
 * the first that loads to ORDERED becomes the suggestion and the new trial.
 */
#include "suggest/CycleRule.h"

#include <algorithm>

#include "File.h"
#include "suggest/FileKinds.h"

std::optional<CycleRule::Break> CycleRule::Find(const Options& options, const Trial& trial) {
    if (!trial.IsCycle() || !trial.loaded) {
        return std::nullopt;
    }
    // The headers on the cycle, each with the include line that reaches it.
    struct Step {
        const File* header = nullptr;
        std::string place;
    };
    std::vector<Step> steps;
    // A copy of the failure text, searched once for each followed include.
    const std::string lines = trial.failureLines;
    const CodeBase code(*trial.loaded);
    for (const auto& file : trial.loaded->files.GetAllFiles()) {
        for (const IncludeRecord& include : file->scan.includes) {
            const File* target = include.file;
            if (target == nullptr || target->type != HEADER ||
                include.action != IncludeAction::FOLLOWED) {
                continue;
            }
            const std::string step = "Fail! Cycle: " + file->path.ToString() + " includes " +
                                     target->path.ToString() + "\n";
            // An include is on the cycle when its exact "A includes B" line appears in the failure
            // text. Each header is kept once, with the first include line found that reaches it.
            const bool onCycle = lines.find(step) != std::string::npos;
            const bool known = std::any_of(steps.begin(), steps.end(), [target](const Step& seen) {
                return seen.header == target;
            });
            if (onCycle && !known) {
                steps.push_back({target, SuggestState::Place(*file, include.rawLine)});
            }
        }
    }
    // A cycle with no include under a condition is one in every build: nothing to merge.
    const bool twoModes = std::any_of(steps.begin(), steps.end(), [](const Step& step) {
        // The place has the form path:line. Splitting at the last colon keeps any colon inside the
        // path, and OptionalAt rescans the file on disk at that line.
        const std::size_t colon = step.place.rfind(':');
        return FileKinds::OptionalAt(step.place.substr(0, colon),
                                     std::stoul(step.place.substr(colon + 1)));
    });
    if (!twoModes) {
        return std::nullopt;
    }
    // The sort is stable, so headers of equal size are tried in the order the scan found them.
    std::stable_sort(steps.begin(), steps.end(), [](const Step& a, const Step& b) {
        return a.header->text.View().size() < b.header->text.View().size();
    });
    for (const Step& step : steps) {
        Suggestion suggestion{step.place,
                              "includes " + step.header->path.ToString() +
                                  ", which is on a header include cycle (" + trial.CycleLines() +
                                  ")",
                              {"--inline", code.PatternFor(*step.header)},
                              {},
                              {}};
        Options with = options;
        SuggestState::Apply(with, suggestion);
        // Each candidate is loaded with its own copy of the options, so a failed try leaves
        // nothing behind.
        Trial broken = Trial::Of(with);
        if (broken.reached == Trial::Reached::ORDERED) {
            return Break{std::move(suggestion), std::move(broken)};
        }
    }
    return std::nullopt;
}

// Without a break, the trial comes back unchanged for the next rule.
Trial CycleRule::Load(SuggestState& state, Trial trial) const {
    std::optional<Break> found = Find(state.Current(), trial);
    if (!found) {
        return trial;
    }
    state.Add(std::move(found->suggestion));
    return std::move(found->trial);
}
