#pragma once

#include "instruments/colorimetry/spectral_grid.h"
#include "instruments/colorimetry/tristimulus.h"

namespace led {

inline constexpr double kFirstRadiationConstant = 3.741771852e-16;  // W m^2
inline constexpr double kSecondRadiationConstant = 1.4388e-2;       // m K, as CIE 15 uses

// Spectral radiant exitance of a Planckian radiator in W m^-2 nm^-1; 0 for a temperature or
// wavelength that is not positive.
double PlanckSpectralExitance(double wavelength_nm, double temperature_k);

GridSpectrum PlanckianSpectrum(double temperature_k);

// The Planckian locus in CIE 1960 (u, v), integrated over the grid.
UvPoint PlanckianUv(double temperature_k);

}  // namespace led
