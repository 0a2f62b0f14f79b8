// Line passes of the file parser and the one-pass line scanner on any text; see
// CheckLineProperties, CheckScannerMatchesOldPasses and CheckExactIncludes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "LineProperties.h"
#include "ScannerProperties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const auto check :
         {fuzzprops::CheckLineProperties, fuzzprops::CheckScannerMatchesOldPasses,
          fuzzprops::CheckExactIncludes}) {
        const std::string failure = check(input);
        if (!failure.empty()) {
            std::fprintf(stderr, "property broken: %s\n", failure.c_str());
            std::abort();
        }
    }
    return 0;
}
