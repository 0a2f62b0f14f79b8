#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The line passes as they were before the one-pass scanner, kept word for word as the oracle
// that the scanner is compared with: the blank-line pass, the include pass (recording only),
// the "#pragma once" pass, the conditional-include check and the line-directive annotation.
namespace oldpasses {

struct Reduced {
    std::string kept;
    std::vector<std::string> includeNames;
};

// The three passes in their order on a file's raw text.
Reduced Reduce(std::string_view raw);
// The same in place: `text` holds the raw text on entry and the kept text on return.
std::vector<std::string> ReduceInPlace(std::string& text);

// The passes one by one: blank lines (but the one after a continued line), lines holding
// "#pragma once", and the quoted text of an include line.
void StripBlanks(std::string& text);
void StripPragmaOnce(std::string& text);
bool FindQuotedInclude(std::string_view line, std::string_view& includeText);

// The raw line numbers of the quoted includes inside #if/#ifdef/#ifndef ... #endif.
std::vector<std::size_t> ConditionalLines(std::string_view raw);

// The kept text with a #line directive before each run of lines that were consecutive in the
// raw text; nothing when the kept text is not made of raw lines in their order.
std::optional<std::string> Annotate(std::string_view raw, std::string_view kept,
                                    std::string_view pathText);

}  // namespace oldpasses
