/*
 * Suggests --out-source-ext c when every loaded source has the extension c, unless that option was
 * given or is already in effect.
 */
#include "suggest/CSourceRule.h"

#include <algorithm>

#include "File.h"

void CSourceRule::Look(SuggestState& state, const LoadResult& loaded, CodeBase& /*code*/) const {
    const auto& sources = loaded.files.GetAllSourceFiles();
    // An empty source list does not count as all C, since all_of alone would hold for it.
    const bool allC =
        !sources.empty() && std::all_of(sources.begin(), sources.end(), [](const SourceFile* s) {
            return s->path.GetExtension() == "c";
        });
    if (allC && !state.Given("--out-source-ext") && state.Current().outSourceExtension != "c") {
        state.Add({sources.front()->path.ToString(),
                   "every source is a C source",
                   {"--out-source-ext", "c"},
                   {},
                   {}});
    }
}
