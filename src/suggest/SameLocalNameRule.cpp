/*
 * Reports file-local names defined in two source files as problems, since one merged source would
 * define them twice. The map `first` keeps the first source and line of each name across all
 * sources. A later source defining the same name is compared against that first place, unless both
 * definitions sit in conditional blocks. The set `reported` gives each name one problem only, and
 * `own` keeps a source from being compared with itself.
 */
#include "suggest/SameLocalNameRule.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "File.h"
#include "suggest/FileKinds.h"

void SameLocalNameRule::Look(SuggestState& state, const LoadResult& loaded, CodeBase& code) const {
    // --isolate renames each source's copy.
    if (state.Current().isolate) {
        return;
    }
    // The first place of each name, and the names already reported.
    std::unordered_map<std::string_view, std::pair<const File*, std::size_t>> first;
    std::unordered_set<std::string_view> reported;
    for (const SourceFile* source : loaded.files.GetAllSourceFiles()) {
        std::unordered_set<std::string_view> own;
        for (const CodeFacts::Definition& definition : code.Facts(*source).FileLocalDefinitions()) {
            // Only a source's first definition of a name takes part; its repeats are skipped.
            if (!own.insert(definition.name).second) {
                continue;
            }
            const auto [earlier, added] =
                first.emplace(definition.name, std::make_pair(source, definition.line));
            // The first source to define a name only records it; later sources are the ones that
            // can clash.
            if (added) {
                continue;
            }
            // Both under conditions: likely one per platform or mode, never compiled together.
            const File& other = *earlier->second.first;
            if (FileKinds::InConditionalBlock(code.Facts(*source), definition.line) &&
                FileKinds::InConditionalBlock(code.Facts(other), earlier->second.second)) {
                continue;
            }
            // A name defined in three sources gives one problem, placed at the second and pointing
            // back to the first.
            if (!reported.insert(definition.name).second) {
                continue;
            }
            state.Problem(SuggestState::Place(*source, definition.line),
                          "defines the file-local name " + std::string(definition.name) + ", and " +
                              SuggestState::Place(*earlier->second.first, earlier->second.second) +
                              " defines it too");
        }
    }
}
