#pragma once

#include "scalar.h"

namespace geometry {

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
};

Vec2 operator+(Vec2 a, Vec2 b);
Vec2 operator-(Vec2 a, Vec2 b);
double Length(Vec2 v);

// The z component of the 3-D cross product; twice the signed area of the triangle 0, a, b.
double Cross(Vec2 a, Vec2 b);

}  // namespace geometry
