/*
 * Suggests --keep for quoted includes that could not be opened during a trial load, but only when
 * the name is a standard header or the include stands under a condition. Each such failure is
 * matched back to its include record in the includer's scan. Suggestions already made, or already
 * gathered in this pass, are skipped. Those left are handed to the state together with the trial.
 */
#include "suggest/AbsentIncludeRule.h"

#include <algorithm>
#include <utility>

#include "File.h"
#include "suggest/FileKinds.h"

Trial AbsentIncludeRule::Load(SuggestState& state, Trial trial) const {
    if (!trial.loaded) {
        return trial;
    }
    std::vector<Suggestion> keeps;
    const CodeBase code(*trial.loaded);
    for (const ReadFailure& failure : trial.loaded->failures) {
        // Only include failures where the file could not be opened, and where both the includer
        // and the record are known, qualify.
        if (failure.kind != ReadFailure::Kind::INCLUDE || !failure.cannotOpen ||
            failure.includer == nullptr || failure.record == nullptr) {
            continue;
        }
        const auto& includes = failure.includer->scan.includes;
        const auto include =
            std::find_if(includes.begin(), includes.end(), [&failure](const IncludeRecord& line) {
                // Only a quoted include with the failing raw line matches; an angle include is
                // passed over.
                return line.rawLine == failure.includeLine && !line.angle;
            });
        if (include == includes.end()) {
            continue;
        }
        const std::string name(include->name);
        std::string why;
        if (FileKinds::IsStandardHeader(name)) {
            why = "includes \"" + name + "\", a standard header that the compiler finds";
        } else if (FileKinds::OptionalAt(failure.includer->path.ToString(), failure.includeLine)) {
            why = "includes " + name + " under a condition, which does not exist";
        } else {
            continue;
        }
        std::vector<std::string> args = {"--keep", code.PatternFor(*failure.record)};
        // Two failures that give one pattern, or a pattern suggested earlier, yield a single
        // --keep.
        const bool again = state.Suggested(args) ||
                           std::any_of(keeps.begin(), keeps.end(), [&args](const Suggestion& keep) {
                               return keep.args == args;
                           });
        if (!again) {
            keeps.push_back({SuggestState::Place(*failure.includer, failure.includeLine),
                             why,
                             std::move(args),
                             {},
                             {}});
        }
    }
    return state.AddTogether(std::move(keeps), std::move(trial));
}
