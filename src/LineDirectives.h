#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// With --line-directives, every run of kept lines of a file is preceded by #line N "path",
// so that compiler messages about the merged files point into the originals. The scan finds
// where the runs start; the merge writes the directives there.
class LineDirectives {
public:
    // #line N "path" and a line feed; backslashes and double quotes in the path are escaped.
    static std::string Directive(std::size_t line, std::string_view pathText);
};
