/*
 * Builds simulated emission spectra on a 1 nm grid. AddBand lays a possibly asymmetric band of a
 * given area onto the grid by looking up a precomputed profile table. ColourGridOf copies the span
 * the colorimetry grid covers, and LuminousEfficacyOf weights the spectrum with the photopic
 * curve.
 */
#include "instruments/sim/emission_grid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "instruments/colorimetry/cie_tables.h"
#include "instruments/colorimetry/radiometry.h"

namespace led {
namespace {

// The profiles are tabulated once over |u| = |lambda - peak| / width from 0 to kTableEnd, so a
// band costs one table look-up per grid point instead of an exp().
constexpr double kTableEnd = 5.0;
constexpr int kTableSteps = 2560;

struct ProfileTable {
    // Lookup reads up to index kTableSteps, as the interpolation partner of kTableSteps - 1.
    std::array<float, kTableSteps + 2> value{};
    double halfMaximumU = 0.0;  // u where the profile falls to one half
    double area = 0.0;          // integral over u from -inf to inf
};

double ProfileValue(BandProfile profile, double u) {
    const double g = std::exp(-u * u);
    if (profile == BandProfile::kGaussian) {
        return g;
    }
    return (g + 2.0 * std::pow(g, 5)) / 3.0;
}

ProfileTable MakeTable(BandProfile profile) {
    ProfileTable table;
    for (int i = 0; i < kTableSteps + 2; ++i) {
        table.value[i] = static_cast<float>(ProfileValue(profile, i * kTableEnd / kTableSteps));
    }
    // Sixty halvings of [0, 2]; for the Gaussian this settles at √ln2 ≈ 0.8326.
    double low = 0.0, high = 2.0;  // the profile falls monotonically; bisect for one half
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (low + high);
        (ProfileValue(profile, mid) > 0.5 ? low : high) = mid;
    }
    table.halfMaximumU = 0.5 * (low + high);
    const double root = std::sqrt(std::numbers::pi);
    // The areas are analytic: ∫e^(-u²) = √π and ∫e^(-5u²) = √(π/5), so the line profile has area
    // (√π + 2√(π/5)) / 3.
    table.area = profile == BandProfile::kGaussian
                     ? root
                     : (root + 2.0 * std::sqrt(std::numbers::pi / 5.0)) / 3.0;
    return table;
}

const ProfileTable& TableOf(BandProfile profile) {
    static const ProfileTable line = MakeTable(BandProfile::kLedLine);
    static const ProfileTable gaussian = MakeTable(BandProfile::kGaussian);
    // Both tables are built once, on the first call, and shared by every band.
    return profile == BandProfile::kGaussian ? gaussian : line;
}

float Lookup(const ProfileTable& table, double u) {
    // The scale is 2560 / 5 = 512 steps per unit of u; for example, u = 1.3 gives position 665.6,
    // between entries 665 and 666. Beyond |u| = 5 the profile counts as zero.
    const double position = std::abs(u) * (kTableSteps / kTableEnd);
    const int index = static_cast<int>(position);
    if (index >= kTableSteps) {
        return 0.0f;
    }
    const float fraction = static_cast<float>(position - index);
    return table.value[index] + fraction * (table.value[index + 1] - table.value[index]);
}

}  // namespace

void AddBand(EmissionGrid& grid, const BandShape& band, double area) {
    const ProfileTable& table = TableOf(band.profile);
    const double asymmetry = std::max(band.asymmetry, 0.05);
    // The half-maximum distances of the two sides sum to the FWHM. For a Gaussian with fwhm 20 and
    // asymmetry 1, shortWidth = 20 / (0.8326 · 2) ≈ 12.01 nm.
    const double shortWidth = std::max(band.fwhmNm, 0.5) / (table.halfMaximumU * (1.0 + asymmetry));
    const double longWidth = shortWidth * asymmetry;
    // Each side contributes half the table area times its width, so dividing by the mean width
    // makes the band integrate to `area`.
    const double height = area / (table.area * 0.5 * (shortWidth + longWidth));
    // Only grid points within five widths of the peak are touched, clamped to the grid's ends.
    const int first = std::max(
        0, static_cast<int>(std::floor(band.peakNm - kTableEnd * shortWidth)) - kEmissionFirstNm);
    const int last = std::min(
        kEmissionPoints - 1,
        static_cast<int>(std::ceil(band.peakNm + kTableEnd * longWidth)) - kEmissionFirstNm);
    for (int k = first; k <= last; ++k) {
        const double offset = EmissionWavelength(k) - band.peakNm;
        const double u = offset / (offset < 0.0 ? shortWidth : longWidth);
        grid[k] += static_cast<float>(height) * Lookup(table, u);
    }
}

GridSpectrum ColourGridOf(const EmissionGrid& emission) {
    GridSpectrum grid{};
    const int offset = kGridFirstNm - kEmissionFirstNm;
    for (int k = 0; k < kGridSize; ++k) {
        grid[k] = emission[k + offset];
    }
    return grid;
}

double LuminousEfficacyOf(const EmissionGrid& emission) {
    const auto& ybar = cie::kCmf[1];
    // The weighted sum covers the table's span only, while the total covers the whole grid.
    // Emission outside the table therefore lowers the efficacy, and an empty or non-positive total
    // gives zero.
    const int offset = cie::kCmfFirstNm - kEmissionFirstNm;
    double weighted = 0.0, total = 0.0;
    for (int k = 0; k < kEmissionPoints; ++k) {
        total += emission[k];
    }
    for (std::size_t k = 0; k < ybar.size(); ++k) {
        weighted += ybar[k] * emission[k + offset];
    }
    return total > 0.0 ? kMaxLuminousEfficacy * weighted / total : 0.0;
}

}  // namespace led
