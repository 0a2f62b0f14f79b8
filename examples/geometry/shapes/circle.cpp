/*
 * Circle area as pi times radius squared; containment counts boundary points as inside.
 */
#include "circle.h"
#include "../core/scalar.h"

namespace geometry {

double Area(const Circle& circle) {
    return kPi * Square(circle.radius);
}

bool Contains(const Circle& circle, Vec2 point) {
    return Length(point - circle.center) <= circle.radius;
}

}  // namespace geometry
