#include "grading/point_in_quadrangle.h"

#include <algorithm>
#include <cmath>

namespace led {

// The lookup asks this for many rows per LED, so the edges the point is far from are passed
// over on their extent alone, and the rest is multiplied out without divisions.
bool PointInQuadrangle(double x, double y, const Quadrangle& corners, double tolerance) {
    const double e = std::max(tolerance, 0.0);
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(e))
        return false;
    for (const XyPoint& p : corners) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return false;
    }
    // Within e of an edge is inside at once; otherwise the even-odd count of the edges that a
    // ray from the point towards +x crosses decides.
    const double e2 = e * e;
    bool enclosed = false;
    for (size_t i = 0, j = 3; i < 4; j = i++) {
        const XyPoint& a = corners[j];
        const XyPoint& b = corners[i];
        const auto [low_y, high_y] = std::minmax(a.y, b.y);
        if (y < low_y - e || y > high_y + e)
            continue;  // neither near nor crossed
        const auto [low_x, high_x] = std::minmax(a.x, b.x);
        if (x > high_x + e)
            continue;  // the edge lies behind the ray
        // Half-open in y, so that a ray through a corner counts once.
        const bool spans = (a.y > y) != (b.y > y);
        if (x < low_x - e) {  // the edge lies ahead of the ray, out of reach
            enclosed ^= spans;
            continue;
        }
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double px = x - a.x;
        const double py = y - a.y;
        const double cross = px * dy - py * dx;  // distance to the line a-b, times |a-b|
        const double length2 = dx * dx + dy * dy;
        if (cross * cross <= e2 * length2) {
            const double along = px * dx + py * dy;
            if (length2 > 0.0 && along >= 0.0 && along <= length2)
                return true;
            if (px * px + py * py <= e2)
                return true;  // at corner a; b is the next edge's a
        }
        // x is before the crossing's x: multiplied out by dy.
        if (spans && (dy > 0.0 ? cross < 0.0 : cross > 0.0))
            enclosed = !enclosed;
    }
    return enclosed;
}

}  // namespace led
