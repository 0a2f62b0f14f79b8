/*
 * Suggests --inline for each header that only source files include and that holds out-of-line
 * definitions. For each header it scans the include records of every loaded file, counting only
 * those for which Dropped() holds. A header qualifies when at least one such include exists and
 * each file behind one is a SOURCE. The first definition CodeFacts gives supplies the line and
 * name shown in the suggestion.
 */
#include "suggest/PrivateDefinitionsRule.h"

#include "File.h"

void PrivateDefinitionsRule::Look(SuggestState& state, const LoadResult& loaded,
                                  CodeBase& code) const {
    for (const HeaderFile* header : loaded.files.GetAllHeaderFiles()) {
        bool included = false;
        bool onlySources = true;
        for (const auto& file : loaded.files.GetAllFiles()) {
            for (const IncludeRecord& include : file->scan.includes) {
                if (include.file == header && include.Dropped()) {
                    included = true;
                    onlySources = onlySources && file->type == SOURCE;
                }
            }
        }
        if (!included || !onlySources) {
            continue;
        }
        const std::vector<CodeFacts::Definition> definitions =
            code.Facts(*header).OutOfLineDefinitions();
        // Inline skips a target whose exact --inline suggestion was made already, so a header is
        // not suggested twice by this rule.
        if (!definitions.empty()) {
            state.Inline(*header, definitions.front().line,
                         "defines " + std::string(definitions.front().name) +
                             ", and only sources include it",
                         *header, code);
        }
    }
}
