#pragma once

#include "suggest/SuggestRule.h"

// Sources that clash once they share one translation unit: a file-local name that two of
// them define, or a private header's macro that renames what another file declares for a
// source that never reaches that header. --isolate keeps each source's own names and macros
// to itself and places each private header before its first source; a renaming macro also
// needs the renamed source merged before the first source that reaches the macro's header.
class IsolateRule : public SuggestRule {
public:
    void Look(SuggestState& state, const LoadResult& loaded, CodeBase& code) const override;
};
