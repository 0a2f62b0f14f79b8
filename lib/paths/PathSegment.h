#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <utility>

namespace Waypath {

// One segment of a path. Parsing never produces an empty segment, a "."
// segment or one containing "/"; callers editing `name` in place may.
class PathSegment {
public:
    PathSegment() = default;
    PathSegment(const std::string& text) : name(text) {}
    PathSegment(std::string&& text) noexcept : name(std::move(text)) {}
    PathSegment(const char* text) : name(text) {}

    // No range check: index must be below name.size().
    char& operator[](std::size_t index) { return name[index]; }
    const char& operator[](std::size_t index) const { return name[index]; }

    operator std::string() const { return name; }

    std::string name;
};

std::ostream& operator<<(std::ostream& stream, const PathSegment& segment);

}  // namespace Waypath
