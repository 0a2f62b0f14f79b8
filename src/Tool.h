#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Fatal.h"
#include "LoadResult.h"
#include "Options.h"

// One whole run of the tool, from the arguments to the written outputs. It never ends the
// process: a failure that stops the run comes back as a value, and main prints it and exits.
// A run shares nothing with another run; the options it read and the records it loaded stay
// with the Tool until the next run or its end (main never takes them apart: the process ends
// anyway).
class Tool {
public:
    // The arguments without the program name; given by value, they move through the stages
    // of reading the command line rather than being copied at each.
    std::optional<Fatal> Run(std::vector<std::string> arguments);

    // Loads, merges and writes with options already read.
    std::optional<Fatal> Run(const Options& options);

private:
    Options options_;
    std::optional<LoadResult> loaded_;
};
