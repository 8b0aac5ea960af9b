#pragma once

#include <array>

#include "instruments/colorimetry/spectral_grid.h"

namespace led {

inline constexpr int kTestColourSamples = 14;
inline constexpr double kDaylightReferenceFromK = 5000.0;

// CIE 13.3 colour rendering: Ra (mean of R1..R8) and the special indices R1..R14. All 0 when
// the test source has no CCT.
struct ColourRendering {
    double Ra = 0.0;
    std::array<double, kTestColourSamples> R{};
    double referenceCct = 0.0;
    double dc = 0.0;  // distance of test and reference in (u, v); above 5.4e-3 Ra means little
};

// The reference of a test source: Planckian below 5000 K, CIE daylight from 5000 K.
GridSpectrum ColourRenderingReference(double cct);

// With the reflectances interpolated to 1 nm, von Kries adaptation in CIE 1960 (u, v),
// U*V*W* and Ri = 100 - 4.6 dE.
ColourRendering ColourRenderingOf(const GridSpectrum& test);
ColourRendering ColourRenderingOf(const GridSpectrum& test, double cct);

}  // namespace led
