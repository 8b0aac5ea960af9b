/*
 * Extracts a spectrum's peak, its width at half maximum and its separation wavelength from samples
 * at rising wavelengths. FindPeak comes first: FullWidthHalfMax walks outward from the peak's
 * sample index, and SeparationWavelength takes the peak's value for its threshold and the peak's
 * refined wavelength as its fallback. Only the first min(size) samples of the spans are read.
 */
#include "instruments/colorimetry/spectral_features.h"

#include <algorithm>

namespace led {
namespace {

std::size_t CommonSize(std::span<const double> a, std::span<const double> b) {
    return std::min(a.size(), b.size());
}

// The wavelength where the level is crossed between samples a and b.
double Crossing(std::span<const double> wavelengths, std::span<const double> values, std::size_t a,
                std::size_t b, double level) {
    const double rise = values[b] - values[a];
    // A flat step (rise 0) puts the crossing at sample a instead of dividing by zero.
    const double f = rise == 0.0 ? 0.0 : (level - values[a]) / rise;
    return wavelengths[a] + f * (wavelengths[b] - wavelengths[a]);
}

}  // namespace

SpectralPeak FindPeak(std::span<const double> wavelengths, std::span<const double> values) {
    const std::size_t n = CommonSize(wavelengths, values);
    if (n == 0)
        return {};
    const std::size_t i = static_cast<std::size_t>(
        std::max_element(values.begin(), values.begin() + n) - values.begin());
    if (!(values[i] > 0.0))
        return {};
    SpectralPeak peak{i, wavelengths[i], values[i]};
    // A peak at either end lacks a neighbour on one side and keeps its sample wavelength
    // unrefined.
    if (i == 0 || i + 1 == n)
        return peak;
    // Vertex of the parabola through the peak sample and its neighbours (uneven spacing).
    const double x0 = wavelengths[i - 1], x1 = wavelengths[i], x2 = wavelengths[i + 1];
    if (!(x0 < x1 && x1 < x2))
        return peak;
    const double slope1 = (values[i] - values[i - 1]) / (x1 - x0);
    const double slope2 = (values[i + 1] - values[i]) / (x2 - x1);
    // Curvature is the second divided difference; samples at 500, 501, 502 nm with values 1, 3, 2
    // give slopes 2 and -1, curvature -1.5 and a vertex at 500.5 + 2/3, about 501.17 nm.
    const double curvature = (slope2 - slope1) / (x2 - x0);
    // Only a downward-opening parabola has a maximum; otherwise the sample wavelength stays. The
    // clamp keeps the vertex between the outer two samples.
    if (curvature < 0.0) {
        peak.wavelengthNm = std::clamp((x0 + x1) / 2.0 - slope1 / (2.0 * curvature), x0, x2);
    }
    return peak;
}

double FullWidthHalfMax(std::span<const double> wavelengths, std::span<const double> values,
                        const SpectralPeak& peak) {
    const std::size_t n = CommonSize(wavelengths, values);
    if (!(peak.value > 0.0) || peak.index >= n)
        return 0.0;
    const double half = peak.value / 2.0;
    std::size_t left = peak.index;
    // left and right end as the outermost samples still strictly above half, contiguous with the
    // peak.
    while (left > 0 && values[left - 1] > half)
        --left;
    std::size_t right = peak.index;
    while (right + 1 < n && values[right + 1] > half)
        ++right;
    // When the region reaches an end of the spectrum, that end's wavelength is the edge, so the
    // width is cut short there.
    const double low =
        left == 0 ? wavelengths[0] : Crossing(wavelengths, values, left - 1, left, half);
    const double high =
        right + 1 == n ? wavelengths[n - 1] : Crossing(wavelengths, values, right, right + 1, half);
    return high - low;
}

double SeparationWavelength(std::span<const double> wavelengths, std::span<const double> values,
                            std::span<const double> widths, const SpectralPeak& peak) {
    const std::size_t n = std::min(CommonSize(wavelengths, values), widths.size());
    if (!(peak.value > 0.0) || n < 2)
        return 0.0;
    const double threshold = kSeparationThreshold * peak.value;
    double weighted = 0.0;
    double total = 0.0;
    for (std::size_t p = 0; p < n; ++p) {
        // Samples under the threshold do not count; if none reaches it, total stays 0 and the
        // peak's own wavelength is returned.
        if (values[p] < threshold)
            continue;
        weighted += wavelengths[p] * values[p] * widths[p];
        total += values[p] * widths[p];
    }
    return total > 0.0 ? weighted / total : peak.wavelengthNm;
}

}  // namespace led
