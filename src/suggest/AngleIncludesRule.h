#pragma once

#include "suggest/SuggestRule.h"

// --angle-includes when an angle include names a file under an -I folder.
class AngleIncludesRule : public SuggestRule {
public:
    Trial Load(SuggestState& state, Trial trial) const override;
};
