#pragma once

#include <string>
#include <string_view>

namespace fuzzprops {

// Parses the bytes before the first NUL as a path and joins it with the bytes after it (with
// itself when there is no NUL); checks every result against a plain lexical model and the
// path invariants. Gives an empty string when every property holds, else what broke.
std::string CheckPathProperties(std::string_view input);

}  // namespace fuzzprops
