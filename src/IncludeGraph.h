#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Fatal.h"
#include "LoadReport.h"

// With --graph: the include graph of a loaded run as a Graphviz dot file. One node per loaded
// file, labelled with its path and shaped by its kind, inside a box per folder; one edge per
// include line the merge acts on, labelled with the line number; a kept include points,
// dashed, at the name as written. The includes that keep the headers from an order and those
// --warn-moved names stand out in colour; a legend says which is which. The bytes follow load
// order only, so the same run writes the same file.
class IncludeGraph {
public:
    static std::string Text(const LoadReport& report);
    // Writes through a temporary beside the file, as the outputs are written; prints
    // "Writing file: " first. A failure comes back with its "Fail! " lines.
    static std::optional<Fatal> Write(const std::string& fileName, const LoadReport& report);

    // A dot string for any bytes: quotes and backslashes escaped, and every byte that is a
    // control character or not part of well-formed UTF-8 shown as the text \xNN.
    static void AppendQuoted(std::string& out, std::string_view text);
};
