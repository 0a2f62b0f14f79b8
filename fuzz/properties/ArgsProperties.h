#pragma once

#include <string>
#include <string_view>

namespace fuzzprops {

// Splits the input at NUL bytes into an argument vector and parses it with the program's own
// abbreviations and constraints, crash-on-fail off. Checks that only the library's documented
// failures leave Parse, with the expected message, and that every value read back is the one
// the inference table gives. Then runs the command-line check on the same arguments: it must
// give the failure or the list that the rules give, and a list it gives must check to itself;
// and the arguments written quoted into a response file's text must split back into
// themselves. Empty when every property holds, else what broke.
std::string CheckArgsProperties(std::string_view input);

}  // namespace fuzzprops
