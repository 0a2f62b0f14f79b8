/*
 * Prints the area and containment of a unit circle and the area and perimeter of a 2-by-2 square.
 */
#include <cstdio>

#include "geometry.h"

int main() {
    using namespace geometry;

    const Circle unit{{0.0, 0.0}, 1.0};
    const Polygon square{{{0.0, 0.0}, {2.0, 0.0}, {2.0, 2.0}, {0.0, 2.0}}};

    std::printf("circle area %.4f\n", Area(unit));
    std::printf("circle contains (0.5, 0.5): %s\n", Contains(unit, {0.5, 0.5}) ? "yes" : "no");
    // The corners run counter-clockwise, so SignedArea gives +4.
    std::printf("square area %.4f, perimeter %.4f\n", SignedArea(square), Perimeter(square));
    return 0;
}
