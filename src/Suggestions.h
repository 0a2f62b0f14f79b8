#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Fatal.h"
#include "Options.h"

// --suggest: loads the code base quietly with the options given, finds the options it needs,
// tries them by loading and ordering the headers again in this process, and prints one line
// per option kept (the place that shows the need, why, the option) and then the command line
// with them. Writes no file.
class Suggestions {
public:
    // `given`: the arguments as given, response files expanded. Problems that no option
    // handles are printed too, and make the status 1.
    static std::optional<Fatal> Run(const Options& options, const std::vector<std::string>& given);
};
