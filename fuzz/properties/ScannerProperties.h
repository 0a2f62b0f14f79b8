#pragma once

#include <string>
#include <string_view>

namespace fuzzprops {

// Scans the input as a file's text in the default mode and compares with the old line passes:
// the same kept text, the same include names in order, the same conditional-include lines, the
// same text with line directives, and include offsets where the old passes would put them. The
// scans that lex less (leading contexts, no contexts) keep the same lines and record the same
// include lines. Empty when all hold, else what broke.
std::string CheckScannerMatchesOldPasses(std::string_view input);

// Scans the input in the exact mode (kept lines are raw lines in order, line directives as the
// old annotation gives them) and then inside a line comment, a block comment, a raw string and
// a backslash-continued string: no include may be recorded there, and a real include after the
// wrapped text must still be found where the wrapping leaves the lexer in code.
std::string CheckExactIncludes(std::string_view input);

}  // namespace fuzzprops
