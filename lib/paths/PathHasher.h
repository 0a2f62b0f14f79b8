#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "Path.h"

namespace Waypath {

// Hashes the text form, so it agrees with Path::operator== for unordered containers.
struct PathHasher {
    std::size_t operator()(const Path& path) const {
        return std::hash<std::string>{}(path.ToString());
    }
};

}  // namespace Waypath
