#pragma once

// With --list: the source files in load order and the headers in the order the merge writes
// them, one path a line under a heading each, instead of writing the outputs.
class Listing {
public:
    static void Print();
};
