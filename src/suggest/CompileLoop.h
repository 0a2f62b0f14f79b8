#pragma once

#include "suggest/SuggestState.h"

// The compiler in the loop: the answer the rules found is merged and compiled (see
// CompileCheck). When that fails, the options that could mend the first error are tried one
// by one, each a merge and a compile, within a budget of trials; an option that makes the
// pair compile, or that leaves fewer errors and another first one, is kept. What still fails
// is a problem at the compiler's first error.
class CompileLoop {
public:
    // Merges and compiles after the first check at most this many times.
    static constexpr int kTrialBudget = 12;

    // `quiet`: no line per trial on standard error.
    static void Run(SuggestState& state, bool quiet);
};
