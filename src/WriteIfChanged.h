#pragma once

#include <string>

// With --write-if-changed, an output that already holds exactly the new bytes is left alone,
// so its modification time stays and a build does not redo the work that depends on it.
class WriteIfChanged {
public:
    static bool HoldsExactly(const std::string& fileName, const std::string& text);
};
