#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Fatal.h"

class File;

// Reduces a loaded file's text line by line and loads the files it includes by quoted name.
// It is a line filter, not a preprocessor: comments and conditions pass through untouched.
class FileParser {
public:
    // A file reached with an extension in neither set comes back as the failure.
    static std::optional<Fatal> Parse(File* file);

    static void StripBlanks(File* file);
    // Records every quoted include, loads each new one at once (depth first) and drops the
    // include lines.
    static std::optional<Fatal> ParseIncludes(File* file);
    static void StripPragmaOnce(File* file);

    // Whether a line holds only spaces and tabs.
    static bool IsBlank(std::string_view line);
    // The text between the quotes of a quoted include line; false for any other line.
    static bool FindQuotedInclude(std::string_view line, std::string_view& includeText);
};
