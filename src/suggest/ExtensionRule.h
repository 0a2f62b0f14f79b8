#pragma once

#include "suggest/SuggestRule.h"

// A file reached with an extension in no list: registered by what it is, or kept as an
// include line when it does not exist.
class ExtensionRule : public SuggestRule {
public:
    Trial Load(SuggestState& state, Trial trial) const override;
};
