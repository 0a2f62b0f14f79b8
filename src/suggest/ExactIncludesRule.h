#pragma once

#include "suggest/SuggestRule.h"

// --exact-includes when the default recognition of include lines follows a line the
// preprocessor never sees (into a cycle, or to a file that cannot be opened), or misses one
// it does see ("#  include").
class ExactIncludesRule : public SuggestRule {
public:
    Trial Load(SuggestState& state, Trial trial) const override;
};
