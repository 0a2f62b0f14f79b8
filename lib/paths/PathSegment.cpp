/*
 * Writes a segment to a stream as its name, with nothing added.
 */
#include "PathSegment.h"

namespace Waypath {

std::ostream& operator<<(std::ostream& stream, const PathSegment& segment) {
    return stream << segment.name;
}

}  // namespace Waypath
