#include "instruments/sim/white_mix.h"

#include <algorithm>
#include <cmath>

#include "instruments/colorimetry/planck.h"
#include "instruments/colorimetry/tristimulus.h"

namespace led {
namespace {

UvPoint UvOf(const BandShape& pump, const WhiteMixSolution& solution, WhiteMix mix) {
    EmissionGrid emission;
    BuildWhiteEmission(pump, solution, mix, emission);
    return ColourOfGrid(ColourGridOf(emission)).uv;
}

// d(u, v) / d(share) and d(u, v) / d(red) as the columns of a 2 x 2 matrix (row-major).
std::array<double, 4> Jacobian(const BandShape& pump, const WhiteMixSolution& solution,
                               WhiteMix mix) {
    constexpr double kStep = 1e-4;
    const auto column = [&](WhiteMix low, WhiteMix high, double step) {
        const UvPoint a = UvOf(pump, solution, low), b = UvOf(pump, solution, high);
        return std::array<double, 2>{(b.u - a.u) / step, (b.v - a.v) / step};
    };
    const auto ds = column({mix.share - kStep, mix.red}, {mix.share + kStep, mix.red}, 2 * kStep);
    const double redLow = std::max(mix.red - kStep, 0.0);
    const auto dr =
        column({mix.share, redLow}, {mix.share, mix.red + kStep}, mix.red + kStep - redLow);
    return {ds[0], dr[0], ds[1], dr[1]};
}

// Solves J x = b for the 2 x 2 matrix J; x = 0 when J is singular.
std::array<double, 2> Solve(const std::array<double, 4>& j, double b0, double b1) {
    const double det = j[0] * j[3] - j[1] * j[2];
    if (std::abs(det) < 1e-300) {
        return {0.0, 0.0};
    }
    return {(b0 * j[3] - j[1] * b1) / det, (j[0] * b1 - b0 * j[2]) / det};
}

// A point at the given CCT, moved off the locus by duv along the normal that points to higher v.
UvPoint TargetUv(double cct, double duv) {
    const UvPoint on = PlanckianUv(cct);
    const UvPoint cooler = PlanckianUv(cct * 1.01), warmer = PlanckianUv(cct * 0.99);
    double tu = cooler.u - warmer.u, tv = cooler.v - warmer.v;
    const double length = std::hypot(tu, tv);
    tu /= length;
    tv /= length;
    const double nu = tu < 0.0 ? tv : -tv;  // (tv, -tu) or (-tv, tu), whichever points up
    const double nv = tu < 0.0 ? -tu : tu;
    return {on.u + duv * nu, on.v + duv * nv};
}

}  // namespace

void BuildWhiteEmission(const BandShape& pump, const WhiteMixSolution& solution, WhiteMix mix,
                        EmissionGrid& out) {
    const double share = std::clamp(mix.share, 0.0, 1.0);
    const double red = std::clamp(mix.red, 0.0, 1.0);
    const float greenYellowWeight = static_cast<float>(share * (1.0 - red));
    const float redWeight = static_cast<float>(share * red);
    for (int k = 0; k < kEmissionPoints; ++k) {
        out[k] = greenYellowWeight * solution.greenYellow[k] + redWeight * solution.red[k];
    }
    AddBand(out, pump, 1.0 - share);
}

WhiteMixSolution SolveWhiteMix(const BandShape& pump, const PhosphorBlend& white) {
    WhiteMixSolution solution;
    AddBand(solution.greenYellow, white.greenYellow, 1.0);
    AddBand(solution.red, white.red, 1.0);

    // Newton in (share, red) towards the nominal point on the locus; a target that needs a
    // negative red share ends at red = 0, the nearest this phosphor blend comes.
    const UvPoint target = TargetUv(white.nominalCctK, 0.0);
    WhiteMix mix{0.5, 0.2};
    for (int i = 0; i < 40; ++i) {
        const UvPoint uv = UvOf(pump, solution, mix);
        const auto step = Solve(Jacobian(pump, solution, mix), target.u - uv.u, target.v - uv.v);
        mix.share = std::clamp(mix.share + step[0], 0.02, 0.98);
        mix.red = std::clamp(mix.red + step[1], 0.0, 1.0);
        if (std::abs(step[0]) < 1e-9 && std::abs(step[1]) < 1e-9) {
            break;
        }
    }
    solution.nominal = mix;

    const auto j = Jacobian(pump, solution, mix);
    const UvPoint warmer = TargetUv(white.nominalCctK - 10.0, 0.0);
    const UvPoint cooler = TargetUv(white.nominalCctK + 10.0, 0.0);
    solution.perKelvin = Solve(j, (cooler.u - warmer.u) / 20.0, (cooler.v - warmer.v) / 20.0);
    const UvPoint above = TargetUv(white.nominalCctK, 0.001);
    const UvPoint on = TargetUv(white.nominalCctK, 0.0);
    solution.perDuv = Solve(j, (above.u - on.u) / 0.001, (above.v - on.v) / 0.001);
    return solution;
}

}  // namespace led
