#pragma once

#include <cstddef>
#include <vector>

class CodeBase;
class File;

// With --warn-conditional, points out quoted includes that stand inside #if/#ifdef/#ifndef ...
// #endif:
// merging moves the included text out of the condition, which can change what the code means.
// The file's own include guard does not count: the merged header has one of its own.
class ConditionalIncludes {
public:
    // One warning line on standard error for each such include of the file.
    static void Warn(const File& file, const CodeBase& code);

    // The raw line numbers of those includes.
    static std::vector<std::size_t> Find(const File& file);
};
