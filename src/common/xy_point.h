#pragma once

#include <array>

namespace led {

// A point of the CIE 1931 chromaticity plane.
struct XyPoint {
    double x = 0.0;
    double y = 0.0;
    friend bool operator==(const XyPoint&, const XyPoint&) = default;
};

// Four corners P0..P3, in the order the files list them (X0, Y0 ... X3, Y3).
using Quadrangle = std::array<XyPoint, 4>;

}  // namespace led
