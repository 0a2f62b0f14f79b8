#pragma once

#include <string>
#include <string_view>
#include <vector>

// With --write-if-changed, an output that already holds exactly the new bytes is left alone,
// so its modification time stays and a build does not redo the work that depends on it.
class WriteIfChanged {
public:
    // Whether the file holds exactly these blocks, one after another; compared piece by piece
    // against the file, so the text is never joined.
    static bool HoldsExactly(const std::string& fileName,
                             const std::vector<std::string_view>& blocks);
    // Whether the file holds exactly the bytes of the open file `other`, from its start (an
    // output written while loading).
    static bool HoldsExactly(const std::string& fileName, int other);
};
