#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Fatal.h"

// A Make-style dependency file, as Make and Ninja read it: the outputs depend on every
// loaded file, and each loaded file has an empty rule of its own so that a file that
// disappears does not stop the build.
class DepFile {
public:
    // Escapes one path for a rule: a blank becomes "\ ", '#' becomes "\#" and '$' becomes
    // "$$"; backslashes right before a blank or '#' are doubled so they stay backslashes.
    static std::string Escape(std::string_view path);

    static std::string Text(const std::vector<std::string>& targets,
                            const std::vector<std::string>& prerequisites);

    // Writes the file for the two outputs; the prerequisites are every loaded file in load
    // order. A file that cannot be written comes back as the failure that ends the run.
    static std::optional<Fatal> Write(const std::string& fileName,
                                      const std::vector<std::string>& targets,
                                      const std::vector<std::string>& prerequisites);
};
