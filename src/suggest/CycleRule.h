#pragma once

#include <optional>

#include "suggest/SuggestRule.h"

// A header include cycle that inlining one of its headers breaks: a file that both a header
// and the sources include for a second build mode (header-only and compiled) is expanded where
// it is included instead. The smallest header that breaks it is inlined, so that the
// library's main header is not copied into every place that includes it.
class CycleRule : public SuggestRule {
public:
    Trial Load(SuggestState& state, Trial trial) const override;

    // The --inline that breaks the cycle of `trial` (a load with `options`), and the load with
    // it; nothing when no single header does.
    struct Break {
        Suggestion suggestion;
        Trial trial;
    };
    static std::optional<Break> Find(const Options& options, const Trial& trial);
};
