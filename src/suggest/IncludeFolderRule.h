#pragma once

#include "suggest/SuggestRule.h"

// A quoted include that cannot be opened from the includer's folder but names a file under a
// folder above it (`#include "unicode/utf8.h"` in src/unicode/, for src/unicode/utf8.h): the
// build passes that folder with -I, and so must the merge, or the line stays and the compiler
// may find another file of that name on the system.
class IncludeFolderRule : public SuggestRule {
public:
    Trial Load(SuggestState& state, Trial trial) const override;
};
