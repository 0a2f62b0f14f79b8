#pragma once

#include <optional>
#include <string>
#include <string_view>

class File;

// With --line-directives, every run of kept lines of a file is preceded by
// #line N "path", so that compiler messages about the merged files point into the originals.
class LineDirectives {
public:
    // Puts the directives into the file's content, which the merge writes out as it is.
    static void Apply(File& file);

    // The content with a directive before each run of lines that were consecutive in the raw
    // text. Nothing when the content is not made of whole raw lines in their order.
    static std::optional<std::string> Annotate(std::string_view rawContent,
                                               std::string_view content, std::string_view pathText);

    // #line N "path" and a line feed; backslashes and double quotes in the path are escaped.
    static std::string Directive(std::size_t line, std::string_view pathText);
};
