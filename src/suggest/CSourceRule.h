#pragma once

#include "suggest/SuggestRule.h"

// A code base of C sources merges into a C source: valid C is not always valid C++.
class CSourceRule : public SuggestRule {
public:
    void Look(SuggestState& state, const LoadResult& loaded, CodeBase& code) const override;
};
