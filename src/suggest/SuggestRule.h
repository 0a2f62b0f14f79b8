#pragma once

#include "CodeBase.h"
#include "LoadResult.h"
#include "suggest/SuggestState.h"
#include "suggest/Trial.h"

// One analysis of --suggest. A rule of the loading stage mends how files are found and read;
// it gets the load with the options so far and returns the load it leaves. A rule of the
// code stage looks at the code loaded with every option so far. Either adds suggestions or
// problems to the state. The table in SuggestRules lists them in the order they run.
class SuggestRule {
public:
    virtual ~SuggestRule() = default;

    virtual Trial Load(SuggestState& /*state*/, Trial trial) const { return trial; }
    virtual void Look(SuggestState& /*state*/, const LoadResult& /*loaded*/,
                      CodeBase& /*code*/) const {}
};
