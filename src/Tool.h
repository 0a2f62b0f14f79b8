#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Fatal.h"
#include "Options.h"

// One whole run of the tool, from the arguments to the written outputs. It never ends the
// process: a failure that stops the run comes back as a value, and main prints it and exits.
// Every run starts from empty registries, so runs can follow one another in one process; the
// records of a run stay until the next one begins.
class Tool {
public:
    // The arguments without the program name.
    static std::optional<Fatal> Run(const std::vector<std::string>& arguments);

    // Loads, merges and writes with options already read.
    static std::optional<Fatal> Run(const Options& options);
};
