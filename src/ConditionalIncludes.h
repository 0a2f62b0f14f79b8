#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

class File;

// With --warn-conditional, points out quoted includes that stand inside
// #if/#ifdef/#ifndef ... #endif: merging moves the included text out of the condition, which
// can change what the code means. Comments are not understood.
class ConditionalIncludes {
public:
    // One warning line on standard error for each such include of the file.
    static void Warn(const File& file);

    // The numbers (from 1) of the quoted include lines inside a conditional block, counting
    // nested blocks.
    static std::vector<std::size_t> Find(std::string_view text);
};
