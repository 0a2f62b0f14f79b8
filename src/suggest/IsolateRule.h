#pragma once

#include <vector>

#include "suggest/SuggestRule.h"

// Sources that clash once they share one translation unit: a file-local name that two of
// them define, or a private header's macro that renames what another file declares for a
// source that never reaches that header. --isolate keeps each source's own names and macros
// to itself and places each private header before its first source; a renaming macro also
// needs the renamed source merged before the first source that reaches the macro's header.
class IsolateRule : public SuggestRule {
public:
    // With no header among the inputs, --isolate would place every header in the merged
    // source and leave the merged header empty. The headers under the -I folders given (the
    // library's public ones) are named in --in before the first source instead, in load order.
    static std::vector<Suggestion> PublicHeaders(const Options& options, const LoadResult& loaded);

    void Look(SuggestState& state, const LoadResult& loaded, CodeBase& code) const override;
};
