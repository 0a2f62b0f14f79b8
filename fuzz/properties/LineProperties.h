#pragma once

#include <string>
#include <string_view>

namespace fuzzprops {

// Runs the blank-line pass and then the "#pragma once" pass of the file parser on the input as
// a file's text, and looks for a quoted include on every line. Checks that no blank line
// survives except the one that ends a backslash-continued line, that no "#pragma once" line
// survives, and that the kept lines are the input's own lines in their order. Empty when every
// property holds, else what broke.
std::string CheckLineProperties(std::string_view input);

}  // namespace fuzzprops
