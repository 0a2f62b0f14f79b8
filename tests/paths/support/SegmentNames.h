/*
 * Copies a path's segment names, in order, into a vector so tests can compare them with expected
 * lists.
 */
#pragma once

#include <string>
#include <vector>

#include "Waypath.h"

namespace PathsTest {

inline std::vector<std::string> SegmentNames(const Waypath::Path& path) {
    std::vector<std::string> names;
    for (const Waypath::PathSegment& segment : path.pathSegments) {
        names.push_back(segment.name);
    }
    return names;
}

}  // namespace PathsTest
