#pragma once

#include <string>
#include <string_view>

namespace Waypath {
class Path;
}

// Every console line of the tool goes through here: a literal, then a path's text form or a
// file name, then a line feed, flushed at once. Failure lines go to standard error.
class Console {
public:
    static void Progress(std::string_view literal);
    static void Progress(std::string_view literal, const std::string& name);
    static void Progress(std::string_view literal, const Waypath::Path& path);

    static void Fail(std::string_view literal, const Waypath::Path& path);

    // Writes the failure line and ends the process at once with status 255, running no
    // destructors: the run cannot go on and nothing more may be written.
    [[noreturn]] static void FailAndExit(std::string_view literal);
    [[noreturn]] static void FailAndExit(std::string_view literal, const std::string& name);
    [[noreturn]] static void FailAndExit(std::string_view literal, const Waypath::Path& path);
};
