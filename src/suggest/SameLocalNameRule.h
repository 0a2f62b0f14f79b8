#pragma once

#include "suggest/SuggestRule.h"

// Two sources that each define a file-local function or variable (static, or in an unnamed
// namespace, where types count too) of one name: the merged source holds both, a
// redefinition. No option handles this yet.
class SameLocalNameRule : public SuggestRule {
public:
    void Look(SuggestState& state, const LoadResult& loaded, CodeBase& code) const override;
};
