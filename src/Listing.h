#pragma once

#include <optional>

#include "Fatal.h"
#include "LoadResult.h"
#include "Options.h"

// With --list: the source files in load order and the headers in the order the merge writes
// them, one path a line under a heading each, instead of writing the outputs.
class Listing {
public:
    static std::optional<Fatal> Print(const Options& options, const LoadResult& loaded);
};
