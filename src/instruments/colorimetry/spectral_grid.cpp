/*
 * Moves spectra onto the shared 1 nm grid. GridResampler works out once, for a fixed set of sample
 * wavelengths, each grid point's lower sample index and interpolation fraction, so Resample only
 * blends two values per point; ResampleToGrid builds one for a single use, and
 * GridFromRegularTable interpolates evenly stepped tables directly.
 */
#include "instruments/colorimetry/spectral_grid.h"

#include <algorithm>

namespace led {

bool StrictlyRising(std::span<const double> values) {
    // Any neighbouring pair where a is not below b, equal values or NaN included, fails the check.
    return std::adjacent_find(values.begin(), values.end(),
                              [](double a, double b) { return !(a < b); }) == values.end();
}

GridResampler::GridResampler() {
    lower_.fill(-1);
    fraction_.fill(0.0);
}

GridResampler::GridResampler(std::span<const double> wavelengths) : GridResampler() {
    if (wavelengths.size() < 2 || !StrictlyRising(wavelengths))
        return;
    const int last = static_cast<int>(wavelengths.size()) - 1;
    int i = 0;
    for (int k = 0; k < kGridSize; ++k) {
        const double nm = GridWavelength(k);
        if (nm < wavelengths.front() || nm > wavelengths.back())
            continue;
        // i only moves forward because grid points rise, and stops at last - 1 so that i + 1 is
        // always a sample; at the final sample wavelength the fraction comes out as 1.
        while (i < last - 1 && wavelengths[i + 1] <= nm)
            ++i;
        lower_[k] = i;
        fraction_[k] = (nm - wavelengths[i]) / (wavelengths[i + 1] - wavelengths[i]);
    }
}

void GridResampler::Resample(std::span<const double> values, GridSpectrum& out) const {
    const auto value = [&](std::size_t i) { return i < values.size() ? values[i] : 0.0; };
    for (int k = 0; k < kGridSize; ++k) {
        const int i = lower_[k];
        if (i < 0) {
            out[k] = 0.0;
            continue;
        }
        const double a = value(i);
        out[k] = a + fraction_[k] * (value(i + 1) - a);
    }
}

GridSpectrum ResampleToGrid(std::span<const double> wavelengths, std::span<const double> values) {
    GridSpectrum out;
    GridResampler(wavelengths).Resample(values, out);
    return out;
}

GridSpectrum GridFromRegularTable(std::span<const double> values, int first_nm, int step_nm) {
    GridSpectrum out{};
    if (values.empty() || step_nm <= 0)
        return out;
    const int last_nm = first_nm + step_nm * static_cast<int>(values.size() - 1);
    for (int k = 0; k < kGridSize; ++k) {
        const int nm = kGridFirstNm + k;
        if (nm < first_nm || nm > last_nm)
            continue;
        // For a 5 nm table from 360 nm, 362 nm gives i 0 and rest 2: values[0] moved 40 % of the
        // way toward values[1].
        const int i = (nm - first_nm) / step_nm;
        const int rest = (nm - first_nm) % step_nm;
        out[k] = rest == 0 ? values[i]
                           : values[i] + (values[i + 1] - values[i]) * rest / double(step_nm);
    }
    return out;
}

}  // namespace led
