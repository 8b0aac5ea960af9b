#pragma once

#include <span>

#include "common/xy_point.h"
#include "instruments/colorimetry/spectral_grid.h"

namespace led {

struct Xyz {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

// A point of a uniform chromaticity scale: CIE 1960 (u, v) or CIE 1976 (u', v').
struct UvPoint {
    double u = 0.0;
    double v = 0.0;
};

// Sums over the grid with the CIE 1931 2-degree functions (1 nm steps, no normalisation).
Xyz Tristimulus(const GridSpectrum& spectrum);

// The chromaticities are (0, 0) when the stimulus has no positive sum.
XyPoint ChromaticityXy(const Xyz& xyz);
UvPoint ChromaticityUv(const Xyz& xyz);       // CIE 1960
UvPoint ChromaticityUvPrime(const Xyz& xyz);  // CIE 1976
UvPoint XyToUv(XyPoint xy);                   // CIE 1960
XyPoint UvToXy(UvPoint uv);                   // CIE 1960

struct SpectrumColour {
    Xyz xyz;
    XyPoint xy;
    UvPoint uv;       // CIE 1960
    UvPoint uvPrime;  // CIE 1976
};

// A spectrum sampled at rising wavelengths, resampled to the grid by linear interpolation.
SpectrumColour ColourOfSpectrum(std::span<const double> wavelengths,
                                std::span<const double> values);
SpectrumColour ColourOfGrid(const GridSpectrum& spectrum);

}  // namespace led
