#pragma once

#include <string>
#include <variant>
#include <vector>

#include "Fatal.h"

// The arguments (without the program name) after a step of the command-line reading, or the
// failure that ends the run there.
using ArgumentsOrFatal = std::variant<std::vector<std::string>, Fatal>;
