#pragma once

#include <cstdint>

// Unless the merge is written while loading (which keeps one input's files at a time), loading
// keeps the text of every file on the allocator's heap until the merge is written, and on large
// code bases the first touch of each fresh 4 KiB page there, one page fault each, costs more
// than reading the files. The heap is therefore grown in large steps, and each new step is marked
// as worth backing with transparent huge pages, so that one fault maps 2 MiB. Where the system or
// the allocator offers none of this, nothing changes.
class HeapPages {
public:
    // Once, before loading.
    static void GrowInLargeSteps();
    // Marks what the heap has grown by since the last call.
    static void AdviseNewSteps();

private:
    static std::uintptr_t advisedUpTo;
};
