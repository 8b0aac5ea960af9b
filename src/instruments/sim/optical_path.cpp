/*
 * Interpolates emission-grid shapes at detector wavelengths. LedIrradiance builds a one-point
 * sampler and sums the share of each chip at one wavelength.
 */
#include "instruments/sim/optical_path.h"

namespace led {

EmissionSampler::EmissionSampler(std::span<const double> wavelengths)
    : index_(wavelengths.size(), 0),
      lowWeight_(wavelengths.size(), 0.0f),
      highWeight_(wavelengths.size(), 0.0f) {
    for (std::size_t p = 0; p < wavelengths.size(); ++p) {
        const double position = wavelengths[p] - kEmissionFirstNm;
        // The negated test also rejects NaN. The last grid point is left out, so k + 1 stays in
        // range. For example, a position of 3.25 gives index 3 and weights 0.75 and 0.25.
        if (!(position >= 0.0) || position >= kEmissionPoints - 1) {
            continue;
        }
        index_[p] = static_cast<int>(position);
        highWeight_[p] = static_cast<float>(position - index_[p]);
        lowWeight_[p] = 1.0f - highWeight_[p];
    }
}

double LedIrradiance(const SimLed& led, const std::array<double, 3>& amps, double nm) {
    const double wavelength[] = {nm};
    const EmissionSampler sampler(wavelength);
    double irradiance = 0.0;
    for (int k = 0; k < led.chipCount; ++k) {
        const SimChip& chip = led.chips[k];
        // An open or undriven chip adds nothing, because ChipFluxMw returns 0 for it.
        irradiance +=
            kOpticalCouplingPerCm2 * ChipFluxMw(chip, amps[k]) * sampler.At(chip.emission, 0);
    }
    return irradiance;
}

}  // namespace led
