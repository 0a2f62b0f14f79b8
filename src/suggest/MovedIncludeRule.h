#pragma once

#include "suggest/SuggestRule.h"

// Each include line that the merge moves away from its context (the --warn-moved cases):
// inlined where it stands, a macro given with -D, or a source named earlier in --in.
class MovedIncludeRule : public SuggestRule {
public:
    void Look(SuggestState& state, const LoadResult& loaded, CodeBase& code) const override;
};
