#pragma once

#include <vector>

#include "../core/vec2.h"

namespace geometry {

struct Polygon {
    std::vector<Vec2> corners;
};

// Shoelace formula; positive for counter-clockwise corners.
double SignedArea(const Polygon& polygon);
double Perimeter(const Polygon& polygon);

}  // namespace geometry
