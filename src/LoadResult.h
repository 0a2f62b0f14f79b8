#pragma once

#include <string>
#include <vector>

#include "FileDictionary.h"
#include "ReadFailure.h"

// Everything loading produced: the records with their scans and include decisions, the header
// and source lists, and the files that could not be opened or read. Merging, listing, the
// dependency file and the warnings read it and never change it.
struct LoadResult {
    FileDictionary files;
    // In load order.
    std::vector<ReadFailure> failures;
    // The --inline and --keep patterns that matched no file an include line led to, in the
    // order given: a typo, since such a pattern does nothing (or an --inline pattern that
    // --keep overruled).
    struct UnmatchedPattern {
        std::string option;
        std::string pattern;
        // An --inline pattern that matched only files a --keep pattern kept.
        bool keptInstead = false;
    };
    std::vector<UnmatchedPattern> unmatchedPatterns;
    // In load order, the files with an include line that the merge may move in a way that
    // breaks the compile (in braces, or after code in a header): the warning on such lines
    // looks at these, not at every record again.
    std::vector<const File*> filesWithLinesThatMayMove;
};
