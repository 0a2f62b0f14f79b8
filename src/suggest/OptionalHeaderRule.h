#pragma once

#include "suggest/SuggestRule.h"

// A header that the code base includes only under "#ifdef X" (or "#if defined(X)") of a macro
// that no file defines and no -D gives, and that is not the compiler's (no leading
// underscore): a switch the build may turn on. Merged, it would stand
// in the merged header whatever the switch; kept (--keep), the include stays under it.
class OptionalHeaderRule : public SuggestRule {
public:
    Trial Load(SuggestState& state, Trial trial) const override;
};
