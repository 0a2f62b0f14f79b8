#pragma once

#include <optional>
#include <string>

#include "Fatal.h"
#include "OutputText.h"
#include "PendingOutput.h"

// Writes the merged header and source as a whole pair: both go to temporary files beside
// their targets and are renamed into place only when both are complete, so a failed or killed
// run leaves the previous pair as it was (or nothing). No temporary outlives the call.
class OutputPair {
public:
    // Prints "Writing file: " before each output, header first, and stops at the first
    // failure with its "Fail! " lines. With writeIfChanged, an output whose file already holds
    // exactly its bytes is left untouched.
    static std::optional<Fatal> Write(const OutputText& header, const OutputText& source,
                                      bool writeIfChanged);
    // The same for a source whose bytes were written while loading (PendingOutput::Begin).
    static std::optional<Fatal> Write(const OutputText& header, PendingOutput& streamedSource,
                                      bool writeIfChanged);
    // The same when the header's bytes were written while loading too.
    static std::optional<Fatal> Write(PendingOutput& streamedHeader, PendingOutput& streamedSource,
                                      bool writeIfChanged);

    // The failure Write would end with when the folder of the outputs does not exist or is no
    // folder, found before anything is loaded. Both outputs lie in one folder; the lines name
    // the header, which Write opens first.
    static std::optional<Fatal> CheckFolder(const std::string& headerName);
};
