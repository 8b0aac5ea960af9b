/*
 * Converts a spectrum on the colour grid into CIE tristimulus values and derives the 1931, 1960
 * and 1976 chromaticities from them. ColourOfSpectrum first resamples a sampled spectrum onto the
 * grid; ColourOfGrid then fills every coordinate from a single Xyz.
 */
#include "instruments/colorimetry/tristimulus.h"

#include <tuple>

#include "instruments/colorimetry/cie_tables.h"

namespace led {

// These checks tie the colour-matching table to the grid, so index k of a spectrum and of each
// table row refers to the same wavelength.
static_assert(cie::kCmfFirstNm == kGridFirstNm);
static_assert(std::tuple_size_v<decltype(cie::kCmf)::value_type> == kGridSize);

Xyz Tristimulus(const GridSpectrum& spectrum) {
    Xyz xyz;
    for (int k = 0; k < kGridSize; ++k) {
        xyz.X += spectrum[k] * cie::kCmf[0][k];
        xyz.Y += spectrum[k] * cie::kCmf[1][k];
        xyz.Z += spectrum[k] * cie::kCmf[2][k];
    }
    return xyz;
}

XyPoint ChromaticityXy(const Xyz& xyz) {
    const double sum = xyz.X + xyz.Y + xyz.Z;
    // The negated comparison also sends a NaN sum to the default point.
    if (!(sum > 0.0))
        return {};
    return {xyz.X / sum, xyz.Y / sum};
}

UvPoint ChromaticityUv(const Xyz& xyz) {
    const double d = xyz.X + 15.0 * xyz.Y + 3.0 * xyz.Z;
    if (!(d > 0.0))
        return {};
    return {4.0 * xyz.X / d, 6.0 * xyz.Y / d};
}

UvPoint ChromaticityUvPrime(const Xyz& xyz) {
    const UvPoint uv = ChromaticityUv(xyz);
    // v' is 1.5 v while u' equals u, so the 1976 point reuses the 1960 result; for example, (u, v)
    // = (0.2, 0.3) gives (0.2, 0.45).
    return {uv.u, 1.5 * uv.v};
}

UvPoint XyToUv(XyPoint xy) {
    const double d = -2.0 * xy.x + 12.0 * xy.y + 3.0;
    if (d == 0.0)
        return {};
    return {4.0 * xy.x / d, 6.0 * xy.y / d};
}

XyPoint UvToXy(UvPoint uv) {
    const double d = 2.0 * uv.u - 8.0 * uv.v + 4.0;
    if (d == 0.0)
        return {};
    return {3.0 * uv.u / d, 2.0 * uv.v / d};
}

SpectrumColour ColourOfGrid(const GridSpectrum& spectrum) {
    SpectrumColour colour;
    colour.xyz = Tristimulus(spectrum);
    colour.xy = ChromaticityXy(colour.xyz);
    colour.uv = ChromaticityUv(colour.xyz);
    colour.uvPrime = ChromaticityUvPrime(colour.xyz);
    return colour;
}

SpectrumColour ColourOfSpectrum(std::span<const double> wavelengths,
                                std::span<const double> values) {
    return ColourOfGrid(ResampleToGrid(wavelengths, values));
}

}  // namespace led
