#pragma once

#include "suggest/SuggestRule.h"

// A header's macro named like an enumerator, type or function that another header declares
// without reaching the macro's header: the merge puts both in one header, where the macro
// replaces the name in whatever stands below it. A problem unless --isolate, suggested
// already, keeps the two apart (both private, placed before their own sources).
class MacroNameRule : public SuggestRule {
public:
    void Look(SuggestState& state, const LoadResult& loaded, CodeBase& code) const override;
};
