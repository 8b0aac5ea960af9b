#pragma once

#include <span>
#include <vector>

namespace led {

// The pixel-to-wavelength polynomial that the simulated spectrometer uses until it is
// configured (what SpectrumSet.sys should hold for it): 2048 pixels from 340 to about 1031 nm.
struct PixelPolynomial {
    int pixels = 2048;
    double intercept = 340.0;
    double first = 0.3542;
    double second = -8.0e-6;
    double third = 0.0;
};

std::vector<double> PixelWavelengths(const PixelPolynomial& polynomial);

// The detector: a silicon array behind a grating, 16-bit counts.
inline constexpr float kFullScaleCounts = 65535.0f;
inline constexpr double kPeakCountsPerMs = 700.0;     // per uW/cm^2/nm at the best wavelength
inline constexpr double kNominalDispersionNm = 0.34;  // nm per pixel the responsivity refers to
inline constexpr double kDarkOffsetCounts = 1000.0;
inline constexpr double kDarkCountsPerMs = 2.0;
inline constexpr double kReadNoiseCounts = 6.0;
inline constexpr double kCountsPerElectron = 0.6;

// Relative responsivity (0..1): silicon's quantum efficiency times the grating's efficiency;
// it falls off towards both ends of the range.
double RelativeResponsivity(double nm);

// Per pixel: counts per ms for an irradiance of 1 uW/cm^2/nm, and the dark level's offset and
// rate. The dark's fixed pattern is the detector's own, the same for every lot and seed.
struct DetectorPixels {
    std::vector<float> countsPerIrradiance;
    std::vector<float> darkOffset;
    std::vector<float> darkPerMs;
};

DetectorPixels MakeDetectorPixels(std::span<const double> wavelengths);

}  // namespace led
