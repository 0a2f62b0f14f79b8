#pragma once

#include "suggest/SuggestRule.h"

// A header's macro that renames a source's own declaration once the header is merged above
// it: the header and every header that includes it are inlined, so that its text stays with
// the sources that reach it. Inlined text still runs on into the sources merged after its
// includer, so the source must come before the first of those.
class RenamingRule : public SuggestRule {
public:
    void Look(SuggestState& state, const LoadResult& loaded, CodeBase& code) const override;
};
