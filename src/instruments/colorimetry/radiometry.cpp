/*
 * Gives the integration weights for unevenly sampled spectra and the conversions from a ybar sum
 * to illuminance and on to luminous efficacy.
 */
#include "instruments/colorimetry/radiometry.h"

namespace led {

std::vector<double> TrapezoidWeights(std::span<const double> wavelengths) {
    const std::size_t n = wavelengths.size();
    std::vector<double> weights(n, 0.0);
    if (n < 2)
        return weights;
    // Each end takes half its single neighbouring interval, each inner sample half the span
    // between its neighbours; wavelengths 400, 401, 403 give 0.5, 1.5, 1.
    weights[0] = (wavelengths[1] - wavelengths[0]) / 2.0;
    weights[n - 1] = (wavelengths[n - 1] - wavelengths[n - 2]) / 2.0;
    for (std::size_t p = 1; p + 1 < n; ++p) {
        weights[p] = (wavelengths[p + 1] - wavelengths[p - 1]) / 2.0;
    }
    return weights;
}

double IlluminanceFromY(double y_sum) {
    return kMaxLuminousEfficacy * kWattsPerM2PerMicrowattPerCm2 * y_sum;
}

double LuminousEfficacy(double illuminance_lx, double irradiance_uw_per_cm2) {
    if (!(irradiance_uw_per_cm2 > 0.0))
        return 0.0;
    return illuminance_lx / (irradiance_uw_per_cm2 * kWattsPerM2PerMicrowattPerCm2);
}

}  // namespace led
