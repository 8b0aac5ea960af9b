#pragma once

#include <array>

#include "instruments/colorimetry/spectral_grid.h"

namespace led {

// Emission spectra of the simulated LEDs are held on one grid: 1 nm steps from 340 to 1040 nm,
// a little wider than the spectrometer's range. Values are spectral densities per nm; the
// shape of a chip has unit area.
inline constexpr int kEmissionFirstNm = 340;
inline constexpr int kEmissionPoints = 701;
using EmissionGrid = std::array<float, kEmissionPoints>;

constexpr double EmissionWavelength(int k) {
    return kEmissionFirstNm + k;
}

// The profile of a spectral band. kLedLine: the LED line (g + 2 g^5) / 3 with g a Gaussian;
// kGaussian: a plain Gaussian, for the broad bands of phosphors.
enum class BandProfile { kLedLine, kGaussian };

// A band with its full width at half maximum; asymmetry is the width of the long-wavelength
// side over that of the short side (LED lines tail towards the red).
struct BandShape {
    BandProfile profile = BandProfile::kLedLine;
    double peakNm = 550.0;
    double fwhmNm = 20.0;
    double asymmetry = 1.0;
};

// Adds the band, scaled to the given area, onto the grid.
void AddBand(EmissionGrid& grid, const BandShape& band, double area);

// The emission on the colour grid of the colorimetry (360..830 nm), for colour computations.
GridSpectrum ColourGridOf(const EmissionGrid& emission);

// Luminous efficacy of the radiation (lm/W) of a shape of unit area.
double LuminousEfficacyOf(const EmissionGrid& emission);

}  // namespace led
