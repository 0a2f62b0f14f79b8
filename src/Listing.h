#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "HeaderFile.h"

// With --list: the source files in load order and the headers in the order the merge writes
// them, one path a line under a heading each, instead of writing the outputs.
class Listing {
public:
    static void Print();

    // The headers in the order in which their blocks stand in a merged header text. The merge
    // alone decides that order; reading it back from its text keeps it the one place that
    // does. Nothing when the text is not made of the headers' blocks.
    static std::optional<std::vector<const HeaderFile*>> HeaderOrder(
        std::string_view headerText, const std::vector<HeaderFile*>& headers);
};
