/*
 * Checks PointInQuadrangle(x, y, corners, e), which holds a point that lies within the four-corner
 * outline or within distance e of one of its edges. Convex, non-convex, self-crossing and
 * degenerate outlines are all covered, and any NaN or infinity in the point, the corners or e
 * gives false. ExpectCases runs every case over all eight listings from AllListings, so each
 * answer must be the same for every start corner and both windings.
 */
#include "grading/point_in_quadrangle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace led {
namespace {

// One probe point, with a label for the failure message and the expected answer.
struct PointCase {
    const char* what;
    double x;
    double y;
    bool inside;
};

// Every starting corner in both windings: the answer must not depend on how the corners of
// the same outline are listed.
std::vector<Quadrangle> AllListings(const Quadrangle& q) {
    std::vector<Quadrangle> listings;
    // The second outline lists the same corners backwards, so it has the opposite winding.
    for (Quadrangle order : {q, Quadrangle{q[3], q[2], q[1], q[0]}}) {
        for (int start = 0; start < 4; ++start) {
            listings.push_back(order);
            // Moves the next corner to the front; four turns go through every start corner and
            // bring the order back, giving four listings per winding and eight in all.
            std::rotate(order.begin(), order.begin() + 1, order.end());
        }
    }
    return listings;
}

// The failure message prints the first two corners, which tell the eight listings apart.
void ExpectCases(const Quadrangle& q, double e, std::initializer_list<PointCase> cases) {
    for (const Quadrangle& listing : AllListings(q)) {
        for (const PointCase& c : cases) {
            EXPECT_EQ(PointInQuadrangle(c.x, c.y, listing, e), c.inside)
                << c.what << " (" << c.x << ", " << c.y << ") with corners starting at ("
                << listing[0].x << ", " << listing[0].y << ") then (" << listing[1].x << ", "
                << listing[1].y << ")";
        }
    }
}

// Used by the tests that do not probe the size of the tolerance itself.
constexpr double kE = 1e-5;
const Quadrangle kUnitSquare{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};

// The points level with a corner or on it cover the rows and spots where two edges meet.
TEST(PointInQuadrangle, UnitSquare) {
    ExpectCases(kUnitSquare, kE,
                {
                    {"centre", 0.5, 0.5, true},
                    {"on the top edge", 0.5, 1.0, true},
                    {"above", 0.5, 1.5, false},
                    {"below", 0.5, -0.5, false},
                    {"on a corner", 1.0, 1.0, true},
                    {"left of it at mid height", -0.5, 0.5, false},
                    {"right of it level with a corner", 1.5, 1.0, false},
                    {"near the bottom-left corner inside", 1e-9, 1e-9, true},
                });
}

// The side corners sit at y = 0.5, so the centre and the point at (1.2, 0.5) lie on the same row
// as two corners.
TEST(PointInQuadrangle, DiamondHoldsItsCentre) {
    const Quadrangle diamond{{{0.5, 0}, {1, 0.5}, {0.5, 1}, {0, 0.5}}};
    ExpectCases(diamond, kE,
                {
                    {"centre", 0.5, 0.5, true},
                    {"below the right corner's level, inside", 0.9, 0.45, true},
                    {"outside the upper-right edge", 0.8, 0.8, false},
                    {"outside the lower-left edge", 0.1, 0.1, false},
                    {"directly above the top corner", 0.5, 1.2, false},
                    {"level with the side corners, outside", 1.2, 0.5, false},
                });
}

// The point (0.4, 1.0) lies between the notch corner and the open back at x = 0, so it is outside
// even though it lies within the corners' x range. The notch corner itself is on the outline, so
// it counts as inside.
TEST(PointInQuadrangle, NonConvexDart) {
    // An arrowhead pointing right; the corner (0.8, 1) is the notch.
    const Quadrangle dart{{{0, 0}, {2, 1}, {0, 2}, {0.8, 1}}};
    ExpectCases(dart, kE,
                {
                    {"body", 1.2, 1.0, true},
                    {"lower wing", 0.5, 0.4, true},
                    {"upper wing", 0.5, 1.6, true},
                    {"in the notch", 0.4, 1.0, false},
                    {"on the notch corner", 0.8, 1.0, true},
                    {"right of the tip", 2.1, 1.0, false},
                    {"under the lower wing", 1.0, 0.2, false},
                });
}

// The edges from (0,0) to (1,1) and from (1,0) to (0,1) cross at (0.5, 0.5). Both triangles
// between the crossing and the sides x = 0 and x = 1 are inside, and the crossing itself lies on
// an edge.
TEST(PointInQuadrangle, SelfCrossingOutlineHoldsItsTwoLobes) {
    const Quadrangle bow_tie{{{0, 0}, {1, 1}, {1, 0}, {0, 1}}};
    ExpectCases(bow_tie, kE,
                {
                    {"left lobe", 0.1, 0.5, true},
                    {"right lobe", 0.9, 0.5, true},
                    {"between the lobes below", 0.5, 0.1, false},
                    {"the crossing", 0.5, 0.5, true},
                });
}

// The tolerance is measured square to an edge: 0.9e outward passes and 1.1e outward fails, while
// 1.1e inward stays inside.
TEST(PointInQuadrangle, ToleranceIsTheDistanceToAnEdge) {
    // A tilted, irregular quadrangle with a larger tolerance, probed outward from the middle of
    // each edge and from each corner.
    const Quadrangle q{{{0.30, 0.30}, {0.36, 0.32}, {0.37, 0.39}, {0.31, 0.37}}};
    const double e = 1e-3;
    for (const Quadrangle& listing : AllListings(q)) {
        for (size_t i = 0; i < 4; ++i) {
            // The edges come from q, not from the listing, so the normal stays outward whatever
            // winding the listing has.
            const XyPoint a = q[i];
            const XyPoint b = q[(i + 1) % 4];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            // Outward normal for the counter-clockwise outline q.
            const double nx = (b.y - a.y) / length;
            const double ny = -(b.x - a.x) / length;
            const XyPoint mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
            const std::string edge = "edge " + std::to_string(i);
            EXPECT_TRUE(PointInQuadrangle(mid.x + 0.9 * e * nx, mid.y + 0.9 * e * ny, listing, e))
                << edge << " just within the tolerance";
            EXPECT_FALSE(PointInQuadrangle(mid.x + 1.1 * e * nx, mid.y + 1.1 * e * ny, listing, e))
                << edge << " just beyond the tolerance";
            EXPECT_TRUE(PointInQuadrangle(mid.x - 1.1 * e * nx, mid.y - 1.1 * e * ny, listing, e))
                << edge << " inside, beyond the tolerance";
        }
    }
    // Diagonally off a corner: within the box grown by e but farther than e from the corner.
    ExpectCases(kUnitSquare, e,
                {
                    {"off a corner, within e", 1 + 0.6 * e, 1 + 0.6 * e, true},
                    {"off a corner, beyond e", 1 + 0.9 * e, 1 + 0.9 * e, false},
                });
}

// An outline that encloses no area holds only points within e of its segments. A repeated corner
// leaves a triangle, which still holds its interior.
TEST(PointInQuadrangle, DegenerateOutlinesHoldOnlyPointsNearTheirEdges) {
    const double e = 1e-3;
    ExpectCases(Quadrangle{{{0, 0}, {1, 0}, {0, 1}, {0, 0}}}, e,
                {
                    {"triangle from a repeated corner: inside", 0.2, 0.2, true},
                    {"triangle: beyond the long edge", 0.6, 0.6, false},
                });
    // Four corners on y = 0 make a segment from 0 to 3; a point 2e past its end fails even though
    // it lies on the line.
    ExpectCases(Quadrangle{{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}, e,
                {
                    {"line: on it", 1.5, 0.0, true},
                    {"line: within e of it", 1.5, 0.5 * e, true},
                    {"line: beyond e", 1.5, 2 * e, false},
                    {"line: past its end", 3 + 2 * e, 0.0, false},
                });
    // The corners run back and forth along y = x. (1.0, 1.5) lies about 0.35 off that line, far
    // beyond e.
    ExpectCases(Quadrangle{{{0, 0}, {2, 2}, {1, 1}, {3, 3}}}, e,
                {
                    {"folded line: on it", 2.5, 2.5, true},
                    {"folded line: off it", 1.0, 1.5, false},
                });
    // With every corner the same, only points within e of that one corner pass.
    ExpectCases(Quadrangle{{{0.3, 0.3}, {0.3, 0.3}, {0.3, 0.3}, {0.3, 0.3}}}, e,
                {
                    {"point: itself", 0.3, 0.3, true},
                    {"point: within e", 0.3 + 0.5 * e, 0.3, true},
                    {"point: beyond e", 0.3 + 2 * e, 0.3, false},
                });
}

// An infinite tolerance still returns false, so (5, 5) is not accepted as being within reach of
// the square.
TEST(PointInQuadrangle, NumbersThatAreNotFiniteAreOutside) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(PointInQuadrangle(nan, 0.5, kUnitSquare, kE));
    EXPECT_FALSE(PointInQuadrangle(0.5, inf, kUnitSquare, kE));
    EXPECT_FALSE(PointInQuadrangle(0.5, 0.5, Quadrangle{{{0, 0}, {nan, 0}, {1, 1}, {0, 1}}}, kE));
    EXPECT_FALSE(PointInQuadrangle(0.5, 0.5, Quadrangle{{{-inf, 0}, {1, 0}, {1, 1}, {0, 1}}}, kE));
    EXPECT_FALSE(PointInQuadrangle(5.0, 5.0, kUnitSquare, inf));
}

}  // namespace
}  // namespace led
