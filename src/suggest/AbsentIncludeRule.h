#pragma once

#include "suggest/SuggestRule.h"

// A quoted include that cannot be opened stays an include line (--keep) when it names a
// standard header, which the compiler finds on its own, or when it stands under a condition
// (an optional file the build may add): merged as an empty block, it would be gone for good.
class AbsentIncludeRule : public SuggestRule {
public:
    Trial Load(SuggestState& state, Trial trial) const override;
};
