#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Fatal.h"

class File;

// A file the run needed but could not open or read, with the system's reason. Every such
// failure of the tool (an input, an included file, the --prepend file, a response file) is
// one of these, and its lines are made in one place.
struct ReadFailure {
    enum class Kind { INPUT, INCLUDE, PREPEND, RESPONSE_FILE };

    Kind kind = Kind::INPUT;
    // The name as the user sees it (a loaded file: its "Reading file: " text).
    std::string path;
    // The error number the system gave.
    int error = 0;
    // False when the file was opened but reading it failed.
    bool cannotOpen = true;
    // An input or included file: its record, which stays, empty.
    const File* record = nullptr;
    // An included file: the including file and the line of the include.
    const File* includer = nullptr;
    std::size_t includeLine = 0;
    // An included file that --in names too.
    bool namedInput = false;

    // The exact failure lines, each ending with a line feed.
    std::string Lines() const;
    // The failure that ends the run with these lines (a response file, the --prepend file).
    Fatal EndOfRun() const;
};

// Whether the files that could not be loaded end the run: a file named with --in always does,
// also when an include line reached it first (an empty pair would report success), any other
// included file only in a strict run (an optional include under #ifdef is ordinary code).
bool LoadFailuresEndRun(const std::vector<ReadFailure>& failures, bool strict);
