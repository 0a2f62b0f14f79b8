/*
 * Componentwise addition and subtraction, Euclidean length through Square, and the 2-D cross
 * product.
 */
#include "vec2.h"

#include <cmath>

namespace geometry {

Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}

Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}

double Length(Vec2 v) {
    return std::sqrt(Square(v.x) + Square(v.y));
}

// Example: Cross({1, 0}, {0, 1}) = 1 - 0 = 1.
double Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace geometry
