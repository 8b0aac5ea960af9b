#include "instruments/colorimetry/dominant_wavelength.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "instruments/colorimetry/cie_tables.h"
#include "instruments/colorimetry/spectral_grid.h"
#include "instruments/colorimetry/tristimulus.h"

namespace led {
namespace {

using Locus = std::array<XyPoint, kGridSize>;

const Locus& SpectralLocus() {
    static const Locus locus = [] {
        Locus l;
        for (int k = 0; k < kGridSize; ++k) {
            l[k] = ChromaticityXy({cie::kCmf[0][k], cie::kCmf[1][k], cie::kCmf[2][k]});
        }
        return l;
    }();
    return locus;
}

double Cross(XyPoint a, XyPoint b) {
    return a.x * b.y - a.y * b.x;
}
XyPoint Minus(XyPoint a, XyPoint b) {
    return {a.x - b.x, a.y - b.y};
}

struct Hit {
    double t;  // along the ray, in units of its direction
    double s;  // along the segment, 0..1
};

// Where the ray from origin along direction meets the segment a-b, if it does.
std::optional<Hit> RayMeetsSegment(XyPoint origin, XyPoint direction, XyPoint a, XyPoint b) {
    const XyPoint edge = Minus(b, a);
    const double denominator = Cross(direction, edge);
    if (denominator == 0.0)
        return std::nullopt;
    const XyPoint offset = Minus(a, origin);
    const Hit hit{Cross(offset, edge) / denominator, Cross(offset, direction) / denominator};
    if (hit.t <= 0.0 || hit.s < 0.0 || hit.s > 1.0)
        return std::nullopt;
    return hit;
}

struct LocusHit {
    double wavelengthNm;
    double t;
};

// The first crossing in wavelength order: where the locus folds onto itself at its ends,
// this is the shortest of the wavelengths that share the chromaticity.
std::optional<LocusHit> RayMeetsLocus(XyPoint white, XyPoint direction) {
    const Locus& locus = SpectralLocus();
    for (int k = 0; k + 1 < kGridSize; ++k) {
        if (auto hit = RayMeetsSegment(white, direction, locus[k], locus[k + 1])) {
            return LocusHit{GridWavelength(k) + hit->s, hit->t};
        }
    }
    return std::nullopt;
}

}  // namespace

DominantWavelength FindDominantWavelength(XyPoint sample, XyPoint white) {
    if (sample.x <= 0.0 && sample.y <= 0.0)
        return {};  // (0, 0) stands for no light
    const XyPoint direction = Minus(sample, white);
    if (std::hypot(direction.x, direction.y) < 1e-12)
        return {};
    const auto purity = [](double t) { return std::clamp(1.0 / t, 0.0, 1.0); };
    if (auto hit = RayMeetsLocus(white, direction)) {
        return {hit->wavelengthNm, purity(hit->t)};
    }
    const Locus& locus = SpectralLocus();
    const auto purple = RayMeetsSegment(white, direction, locus.front(), locus.back());
    const auto complementary = RayMeetsLocus(white, {-direction.x, -direction.y});
    if (!purple || !complementary)
        return {};
    return {-complementary->wavelengthNm, purity(purple->t)};
}

double RoundWavelength(double wavelength_nm, int step_nm) {
    if (step_nm < 1)
        return wavelength_nm;
    return step_nm * std::round(wavelength_nm / step_nm);
}

}  // namespace led
