#pragma once

#include "common/xy_point.h"

namespace led {

// The chromaticity containment test of the grading and of the XYZ items. A point is inside
// when it lies within the quadrangle P0 P1 P2 P3 (even-odd rule, so a self-crossing outline
// gives its two lobes) or within `tolerance` of one of its four edges. Degenerate outlines
// (repeated corners, corners on a line) hold only the points near their edges. A point or
// corner that is not a finite number is outside.
bool PointInQuadrangle(double x, double y, const Quadrangle& corners, double tolerance);

}  // namespace led
