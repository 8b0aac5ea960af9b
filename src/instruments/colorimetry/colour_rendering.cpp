#include "instruments/colorimetry/colour_rendering.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "instruments/colorimetry/cct.h"
#include "instruments/colorimetry/cie_tables.h"
#include "instruments/colorimetry/daylight.h"
#include "instruments/colorimetry/planck.h"
#include "instruments/colorimetry/tristimulus.h"

namespace led {
namespace {

// Per grid point, each sample's reflectance times xbar, ybar, zbar (3 per sample), then the
// three functions alone (the illuminant): one pass over a spectrum gives every tristimulus
// value of the method. Padded so the inner loop runs over whole vectors.
constexpr int kIlluminant = 3 * kTestColourSamples;
constexpr int kWeightCount = 48;
static_assert(kIlluminant + 3 <= kWeightCount);
using WeightRow = std::array<double, kWeightCount>;
using Sums = std::array<double, kWeightCount>;

const std::vector<WeightRow>& Weights() {
    static const std::vector<WeightRow> rows = [] {
        std::vector<WeightRow> r(kGridSize, WeightRow{});
        for (int i = 0; i < kTestColourSamples; ++i) {
            const GridSpectrum reflectance =
                GridFromRegularTable(cie::kTcs[i], cie::kTcsFirstNm, cie::kTcsStepNm);
            for (int k = 0; k < kGridSize; ++k) {
                for (int c = 0; c < 3; ++c)
                    r[k][3 * i + c] = reflectance[k] * cie::kCmf[c][k];
            }
        }
        for (int k = 0; k < kGridSize; ++k) {
            for (int c = 0; c < 3; ++c)
                r[k][kIlluminant + c] = cie::kCmf[c][k];
        }
        return r;
    }();
    return rows;
}

// The sums of the test source and of its reference in one pass over the weights, a block at a
// time so that the sums stay in registers across the whole grid.
void Accumulate(const GridSpectrum& test, const GridSpectrum& reference, Sums& test_sums,
                Sums& reference_sums) {
    const std::vector<WeightRow>& rows = Weights();
    constexpr int kBlock = 8;
    static_assert(kWeightCount % kBlock == 0);
    for (int first = 0; first < kWeightCount; first += kBlock) {
        std::array<double, kBlock> t{};
        std::array<double, kBlock> r{};
        for (int k = 0; k < kGridSize; ++k) {
            const double a = test[k];
            const double b = reference[k];
            const double* weights = rows[k].data() + first;
#pragma GCC unroll 8
            for (int j = 0; j < kBlock; ++j) {
                t[j] += a * weights[j];
                r[j] += b * weights[j];
            }
        }
        std::copy(t.begin(), t.end(), test_sums.begin() + first);
        std::copy(r.begin(), r.end(), reference_sums.begin() + first);
    }
}

Xyz SumsXyz(const Sums& sums, int first) {
    return {sums[first], sums[first + 1], sums[first + 2]};
}

// The c and d terms of the von Kries transform in CIE 1960 (u, v).
struct Cd {
    double c, d;
};
Cd CdOf(UvPoint uv) {
    return {(4.0 - uv.u - 10.0 * uv.v) / uv.v, (1.708 * uv.v + 0.404 - 1.481 * uv.u) / uv.v};
}

struct Uvw {
    double U, V, W;
};
// Y relative to the illuminant's 100; white: the adapted white point.
Uvw UvwOf(double y, UvPoint uv, UvPoint white) {
    const double w = 25.0 * std::cbrt(y) - 17.0;
    return {13.0 * w * (uv.u - white.u), 13.0 * w * (uv.v - white.v), w};
}

}  // namespace

GridSpectrum ColourRenderingReference(double cct) {
    return cct < kDaylightReferenceFromK ? PlanckianSpectrum(cct) : DaylightSpectrum(cct);
}

ColourRendering ColourRenderingOf(const GridSpectrum& test) {
    return ColourRenderingOf(test, CctFromUv(ChromaticityUv(Tristimulus(test))).cct);
}

ColourRendering ColourRenderingOf(const GridSpectrum& test, double cct) {
    if (!(cct > 0.0))
        return {};
    Sums t;
    Sums r;
    Accumulate(test, ColourRenderingReference(cct), t, r);
    const Xyz test_white = SumsXyz(t, kIlluminant);
    const Xyz reference_white = SumsXyz(r, kIlluminant);
    if (!(test_white.Y > 0.0) || !(reference_white.Y > 0.0))
        return {};
    const UvPoint uv_k = ChromaticityUv(test_white);
    const UvPoint uv_r = ChromaticityUv(reference_white);
    const Cd cd_k = CdOf(uv_k);
    const Cd cd_r = CdOf(uv_r);
    const double c_ratio = cd_r.c / cd_k.c;
    const double d_ratio = cd_r.d / cd_k.d;

    ColourRendering result;
    result.referenceCct = cct;
    result.dc = std::hypot(uv_k.u - uv_r.u, uv_k.v - uv_r.v);
    for (int i = 0; i < kTestColourSamples; ++i) {
        const Xyz under_reference = SumsXyz(r, 3 * i);
        const Xyz under_test = SumsXyz(t, 3 * i);
        const Uvw ref = UvwOf(100.0 * under_reference.Y / reference_white.Y,
                              ChromaticityUv(under_reference), uv_r);
        // The sample under the test source, adapted to the reference white.
        const Cd cd = CdOf(ChromaticityUv(under_test));
        const double denominator = 16.518 + 1.481 * c_ratio * cd.c - d_ratio * cd.d;
        const UvPoint adapted{
            (10.872 + 0.404 * c_ratio * cd.c - 4.0 * d_ratio * cd.d) / denominator,
            5.520 / denominator};
        const Uvw tst = UvwOf(100.0 * under_test.Y / test_white.Y, adapted, uv_r);
        const double de =
            std::sqrt((ref.U - tst.U) * (ref.U - tst.U) + (ref.V - tst.V) * (ref.V - tst.V) +
                      (ref.W - tst.W) * (ref.W - tst.W));
        result.R[i] = 100.0 - 4.6 * de;
    }
    double sum = 0.0;
    for (int i = 0; i < 8; ++i)
        sum += result.R[i];
    result.Ra = sum / 8.0;
    // A spectrum far from any white (or with negative parts) can leave nothing to compare.
    for (double ri : result.R) {
        if (!std::isfinite(ri))
            return {};
    }
    return result;
}

}  // namespace led
