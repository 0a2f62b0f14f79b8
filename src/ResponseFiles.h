#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ArgumentsOrFatal.h"

// "@FILE" arguments: a command line longer than the system allows is written into a file and
// named instead. This runs before anything else reads the arguments.
class ResponseFiles {
public:
    // A response file that names itself, directly or through others, stops at this depth.
    static constexpr int kMaxDepth = 32;

    // Replaces every argument "@FILE" (a lone "@" stays) by the arguments FILE lists, and
    // the "@FILE" arguments among those likewise. FILE is read relative to the working folder.
    // Fails with "Fail! Unable to read response file: FILE" when FILE cannot be read, and
    // with "Fail! Response files nested too deeply: FILE" past kMaxDepth.
    static ArgumentsOrFatal Expand(std::vector<std::string> arguments);

    // The arguments of a response file's text: separated by blanks and line breaks; single
    // quotes keep everything up to the next single quote; double quotes keep everything up to
    // the next double quote, where a backslash escapes only '"' and '\'; outside quotes a
    // backslash keeps the next character as it is, and a backslash before a line feed joins
    // the lines. A quote left open ends at the end of the text.
    static std::vector<std::string> Split(std::string_view text);
};
