#pragma once

#include "suggest/SuggestRule.h"

// A header of definitions that only sources include: merged into the header, they are
// defined again by every file that includes it.
class PrivateDefinitionsRule : public SuggestRule {
public:
    void Look(SuggestState& state, const LoadResult& loaded, CodeBase& code) const override;
};
