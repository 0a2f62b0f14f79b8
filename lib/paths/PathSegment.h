#pragma once

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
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
    explicit PathSegment(std::string_view text) : name(text) {}

    // No range check: index must be below name.size().
    char& operator[](std::size_t index) { return name[index]; }
    const char& operator[](std::size_t index) const { return name[index]; }

    operator std::string() const { return name; }

    // Whether it is a segment parsing gives (not empty, not ".", no "/"), so that a path of
    // such segments has a text form that needs no check and splits back into them.
    bool IsPlain() const {
        return !name.empty() && !(name.size() == 1 && name[0] == '.') &&
               std::find(name.begin(), name.end(), '/') == name.end();
    }

    std::string name;
};

std::ostream& operator<<(std::ostream& stream, const PathSegment& segment);

}  // namespace Waypath
