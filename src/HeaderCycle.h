#pragma once

#include <vector>

#include "Fatal.h"
#include "Waypath.h"

class File;

// The failure of a header order that runs into an include cycle: the header reached twice,
// then one line for each header on the cycle naming the header it includes next, so the user
// sees every include that could be removed to break it.
class HeaderCycle {
public:
    // walk: the headers visited by following pending includes, in order; its last entry is
    // the header reached twice and is named in the first line.
    static Fatal Describe(const std::vector<Waypath::Path>& walk);
    // The walk of headers with the inline files between each header and the next: where an
    // inline file that a header expands holds the include, the cycle's lines name that file
    // and that include line, which the user finds.
    static std::vector<Waypath::Path> WithInlineFiles(const std::vector<const File*>& headers);
};
