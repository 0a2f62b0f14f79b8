#pragma once

#include "suggest/SuggestRule.h"

// Two sources that each define a file-local function or variable (static, or in an unnamed
// namespace, where types count too) of one name: the merged source holds both, a
// redefinition. A problem only when --isolate is no answer (IsolateRule found no source
// order that works for the code base).
class SameLocalNameRule : public SuggestRule {
public:
    void Look(SuggestState& state, const LoadResult& loaded, CodeBase& code) const override;
};
