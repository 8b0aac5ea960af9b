#include "instruments/colorimetry/cct.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "instruments/colorimetry/planck.h"

namespace led {
namespace {

// The locus at temperatures spaced evenly in log T, 0.5 % apart.
struct LocusTable {
    double logFirst = 0.0;
    double logStep = 0.0;
    std::vector<UvPoint> uv;
};

const LocusTable& Locus() {
    static const LocusTable table = [] {
        LocusTable t;
        const double span = std::log(kCctMaxK / kCctMinK);
        const int steps = static_cast<int>(std::ceil(span / std::log(1.005)));
        t.logStep = span / steps;
        // One point beyond each end, so that the ends are inner points like any other.
        t.logFirst = std::log(kCctMinK) - t.logStep;
        t.uv.reserve(steps + 3);
        for (int i = 0; i <= steps + 2; ++i) {
            t.uv.push_back(PlanckianUv(std::exp(t.logFirst + i * t.logStep)));
        }
        return t;
    }();
    return table;
}

double DistanceSquared(UvPoint a, UvPoint b) {
    const double du = a.u - b.u;
    const double dv = a.v - b.v;
    return du * du + dv * dv;
}

// The locus between three neighbouring table points as a quadratic in s (-1, 0, 1 at the
// points), which follows the true locus to far below the accuracy needed at a 0.5 % step.
struct LocusPiece {
    UvPoint centre, slope, bend;

    LocusPiece(UvPoint before, UvPoint at, UvPoint after)
        : centre(at),
          slope{(after.u - before.u) / 2.0, (after.v - before.v) / 2.0},
          bend{(after.u - 2.0 * at.u + before.u) / 2.0, (after.v - 2.0 * at.v + before.v) / 2.0} {}

    UvPoint At(double s) const {
        return {centre.u + s * (slope.u + s * bend.u), centre.v + s * (slope.v + s * bend.v)};
    }
};

// Golden-section search for the s in [low, high] nearest to q.
double NearestParameter(const LocusPiece& piece, UvPoint q, double low, double high) {
    constexpr double kInverseGolden = 0.6180339887498949;
    double a = low, b = high;
    double c = b - kInverseGolden * (b - a);
    double d = a + kInverseGolden * (b - a);
    double fc = DistanceSquared(piece.At(c), q);
    double fd = DistanceSquared(piece.At(d), q);
    while (b - a > 1e-10) {
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - kInverseGolden * (b - a);
            fc = DistanceSquared(piece.At(c), q);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + kInverseGolden * (b - a);
            fd = DistanceSquared(piece.At(d), q);
        }
    }
    return (a + b) / 2.0;
}

}  // namespace

CctDuv CctFromUv(UvPoint uv) {
    if (!(uv.u > 0.0) || !(uv.v > 0.0))
        return {};
    const LocusTable& locus = Locus();
    const int last = static_cast<int>(locus.uv.size()) - 1;
    int nearest = 0;
    double best = DistanceSquared(locus.uv[0], uv);
    for (int i = 1; i <= last; ++i) {
        const double d = DistanceSquared(locus.uv[i], uv);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    const int centre = std::clamp(nearest, 1, last - 1);
    const LocusPiece piece(locus.uv[centre - 1], locus.uv[centre], locus.uv[centre + 1]);
    const double s = NearestParameter(piece, uv, -1.0, 1.0);
    const double cct = std::exp(locus.logFirst + (centre + s) * locus.logStep);
    if (cct < kCctMinK * (1.0 - 1e-6) || cct > kCctMaxK * (1.0 + 1e-6))
        return {};
    const UvPoint foot = piece.At(s);
    const double distance = std::sqrt(DistanceSquared(foot, uv));
    if (distance > kMaxCctDuv)
        return {};
    return {cct, uv.v >= foot.v ? distance : -distance};
}

CctDuv CctFromXy(XyPoint xy) {
    return CctFromUv(XyToUv(xy));
}

}  // namespace led
