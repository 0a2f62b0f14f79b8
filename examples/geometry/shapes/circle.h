/*
 * A circle as center and radius, with area and containment declared.
 */
#pragma once

#include "../core/vec2.h"

namespace geometry {

struct Circle {
    Vec2 center;
    double radius = 0.0;
};

double Area(const Circle& circle);
bool Contains(const Circle& circle, Vec2 point);

}  // namespace geometry
