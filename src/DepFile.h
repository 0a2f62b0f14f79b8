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

    // Writes the file through a temporary beside it, so a failure leaves the old one as it
    // was; prints "Writing file: " first. A failure comes back with its "Fail! " lines.
    static std::optional<Fatal> Write(const std::string& fileName,
                                      const std::vector<std::string>& targets,
                                      const std::vector<std::string>& prerequisites);
};
