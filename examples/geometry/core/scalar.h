#pragma once

// Small numeric helpers shared by every shape.
namespace geometry {

constexpr double kPi = 3.14159265358979323846;

inline double Square(double value) {
    return value * value;
}

}  // namespace geometry
