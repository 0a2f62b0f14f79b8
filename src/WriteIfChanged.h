#pragma once

#include <string>
#include <string_view>
#include <vector>

// With --write-if-changed, an output that already holds exactly the new bytes is left alone,
// so its modification time stays and a build does not redo the work that depends on it.
class WriteIfChanged {
public:
    static bool HoldsExactly(const std::string& fileName, const std::string& text);
    // The same for a text given as blocks, compared piece by piece against the file.
    static bool HoldsExactly(const std::string& fileName,
                             const std::vector<std::string_view>& blocks);
};
