#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Fatal.h"
#include "Options.h"

// --suggest: loads the code base quietly with the options given, finds the options it needs
// (the rules of SuggestRules), tries them by loading and ordering the headers again in this
// process, checks the answer with a compiler (CompileLoop) unless --no-compile, and prints
// one line per option kept (the place that shows the need, why, the option) and then the
// command line with them. Writes no file but the compiler's, in a temporary folder.
class Suggestions {
public:
    // `given`: the arguments as given, response files expanded. Problems that no option
    // handles are printed too, and make the status 1.
    static std::optional<Fatal> Run(const Options& options, const std::vector<std::string>& given);
};
