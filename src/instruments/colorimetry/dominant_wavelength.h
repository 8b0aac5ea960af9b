#pragma once

#include "common/xy_point.h"

namespace led {

// Dominant wavelength and excitation purity are taken against the equal-energy point E: a
// light source has no adapting illuminant, and E is the white point customary for LEDs.
inline constexpr XyPoint kEqualEnergyWhite{1.0 / 3.0, 1.0 / 3.0};

// wavelengthNm is negative (minus the complementary wavelength) for a colour of the purple
// region; purity runs from 0 at the white point to 1 on the spectral locus or the purple
// line. Both are 0 at the white point itself and at (0, 0), which stands for no light.
struct DominantWavelength {
    double wavelengthNm = 0.0;
    double purity = 0.0;
};

// The CIE 15 construction: the ray from the white point through the sample meets the spectral
// locus of the 1931 functions (360..830 nm, joined by straight lines between the 1 nm points),
// or else the purple line between its ends.
DominantWavelength FindDominantWavelength(XyPoint sample, XyPoint white = kEqualEnergyWhite);

// Rounds to the nearest multiple of step_nm (1 or 5 nm); a step below 1 leaves the value as is.
double RoundWavelength(double wavelength_nm, int step_nm);

}  // namespace led
