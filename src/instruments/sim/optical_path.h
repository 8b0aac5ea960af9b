#pragma once

#include <array>
#include <span>
#include <vector>

#include "instruments/sim/sim_led.h"

namespace led {

// Spectral irradiance at the spectrometer's input per mW of radiant flux of the LED in the test
// position and per nm of its unit-area shape: uW/cm^2 per mW (an LED about 2.5 cm from the
// input, radiating into the full sphere).
inline constexpr double kOpticalCouplingPerCm2 = 12.5;

// The spectral irradiance (uW/cm^2/nm) that the LED's chips give at the input while these
// forward currents (A) flow.
double LedIrradiance(const SimLed& led, const std::array<double, 3>& amps, double nm);

// Linear interpolation from the 1 nm emission grid at each pixel wavelength, worked out once.
// Pixels outside the grid get weights of 0.
class EmissionSampler {
  public:
    explicit EmissionSampler(std::span<const double> wavelengths);
    float At(const EmissionGrid& emission, std::size_t p) const {
        const int k = index_[p];
        return lowWeight_[p] * emission[k] + highWeight_[p] * emission[k + 1];
    }

  private:
    std::vector<int> index_;
    std::vector<float> lowWeight_;
    std::vector<float> highWeight_;
};

}  // namespace led
