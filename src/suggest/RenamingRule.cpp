/*
 * For each renaming the code base reports, suggests inlining the header together with every file
 * that includes it. It also asks that each renaming source be merged before the first source that
 * reaches the header. Patterns already named by an earlier --inline suggestion are left out, and
 * no suggestion is made when none remain. Add applies the option to the shared state at once, so
 * later rules load with it.
 */
#include "suggest/RenamingRule.h"

#include <algorithm>

#include "File.h"

void RenamingRule::Look(SuggestState& state, const LoadResult& loaded, CodeBase& code) const {
    for (const CodeBase::Renaming& renaming : code.Renamings()) {
        const File& header = *renaming.header;
        const File& source = *renaming.renamed.front().source;
        const std::string name(renaming.change.name);
        std::vector<const File*> inlined = code.Includers(header);
        // The header goes in front of its includers, so its pattern leads the argument list.
        inlined.insert(inlined.begin(), &header);
        std::vector<std::string> args = {"--inline"};
        for (const File* file : inlined) {
            const std::string pattern = code.PatternFor(*file);
            if (!state.Inlined(pattern)) {
                args.push_back(pattern);
            }
        }
        // Size 1 means only "--inline" is left: every pattern was already inlined elsewhere.
        if (args.size() > 1) {
            state.Add({SuggestState::Place(header, renaming.change.line),
                       "defines " + name + ", a name that " + source.path.ToString() +
                           " declares without reaching " + header.path.ToString(),
                       std::move(args),
                       {},
                       {}});
        }
        const auto& sources = loaded.files.GetAllSourceFiles();
        // `first` is the earliest source, in load order, whose merge reaches the header; when none
        // does, no order is asked for.
        const auto first = std::find_if(
            sources.begin(), sources.end(),
            [&code, &header](const SourceFile* other) { return code.Reaches(*other, header); });
        for (const CodeBase::Renamed& renamed : renaming.renamed) {
            if (first != sources.end() && code.Before(**first, *renamed.source)) {
                state.MergedBefore(*renamed.source, **first,
                                   "declares " + std::string(renamed.macro) + ", which " +
                                       header.path.ToString() +
                                       " defines as a macro in the text inlined into " +
                                       (*first)->path.ToString());
            }
        }
    }
}
