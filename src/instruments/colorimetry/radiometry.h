#pragma once

#include <span>
#include <vector>

namespace led {

// Spectral irradiance is in uW/cm^2/nm, as the lamp table gives it. IE is its integral over the
// spectrometer's whole range (uW/cm^2), LV the illuminance (lx) and LE the luminous efficacy of
// the radiation (lm/W): LV = 683 lm/W x the V(lambda)-weighted integral, LE = LV / IE with IE
// in W/m^2.
inline constexpr double kMaxLuminousEfficacy = 683.0;  // lm/W
inline constexpr double kWattsPerM2PerMicrowattPerCm2 = 0.01;

// The share of the wavelength axis of each sample: the trapezoidal rule's weights.
std::vector<double> TrapezoidWeights(std::span<const double> wavelengths);

// lx from the ybar-weighted sum of a spectral irradiance on the 1 nm grid.
double IlluminanceFromY(double y_sum);
// lm/W; 0 when there is no irradiance.
double LuminousEfficacy(double illuminance_lx, double irradiance_uw_per_cm2);

}  // namespace led
