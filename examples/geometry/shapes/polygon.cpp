/*
 * Both functions walk the corners cyclically, (i + 1) % count pairing the last corner with the
 * first; an empty polygon gives zero.
 */
#include "polygon.h"

namespace geometry {

double SignedArea(const Polygon& polygon) {
    double twiceArea = 0.0;
    const std::size_t count = polygon.corners.size();
    for (std::size_t i = 0; i < count; ++i) {
        // For the square (0,0), (2,0), (2,2), (0,2) the crosses are 0, 4, 4, 0, so 8 / 2 = 4.
        twiceArea += Cross(polygon.corners[i], polygon.corners[(i + 1) % count]);
    }
    return twiceArea / 2.0;
}

double Perimeter(const Polygon& polygon) {
    double perimeter = 0.0;
    const std::size_t count = polygon.corners.size();
    for (std::size_t i = 0; i < count; ++i) {
        perimeter += Length(polygon.corners[(i + 1) % count] - polygon.corners[i]);
    }
    return perimeter;
}

}  // namespace geometry
