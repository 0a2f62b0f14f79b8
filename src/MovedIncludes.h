#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

class File;

// With --warn-moved, points out each include of a header that the merge moves away from the
// context it stands in: the header's text goes to the top of the merged header, above
// everything of the including file.
class MovedIncludes {
public:
    // For each include of a header, in line order, one warning line on standard error for
    // each way it is moved: out of braces (a function, class or namespace body); above code of
    // the header that includes it; above a #define or #undef that came before it.
    static void Warn(const File& file);
    // The warning texts (up to "Path: ") of the include at `index` of the file's scan, in the
    // order above; none for an include that does not lead to a loaded header. The graph marks
    // the includes that have any.
    static std::vector<std::string_view> Moves(const File& file, std::size_t index);
};
