#pragma once

#include "suggest/SuggestRule.h"

// A header's macro named like an enumerator, type or function that another header declares
// without reaching the macro's header: the merge puts both in one header, where the macro
// replaces the name in whatever stands below it. No option handles this yet.
class MacroNameRule : public SuggestRule {
public:
    void Look(SuggestState& state, const LoadResult& loaded, CodeBase& code) const override;
};
