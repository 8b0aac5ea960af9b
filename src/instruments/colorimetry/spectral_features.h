#pragma once

#include <cstddef>
#include <span>

namespace led {

// Features of a spectrum sampled at rising wavelengths (the spectrometer's pixels). A spectrum
// with no positive value has no peak: every feature is then 0.

struct SpectralPeak {
    std::size_t index = 0;    // the highest sample
    double wavelengthNm = 0;  // refined by the parabola through it and its neighbours
    double value = 0;         // the highest sample's value
};

SpectralPeak FindPeak(std::span<const double> wavelengths, std::span<const double> values);

// Width of the contiguous region around the peak that stays above half the peak's value; each
// edge is interpolated linearly between the samples on either side of the half level (or is
// the last sample when the spectrum ends above it).
double FullWidthHalfMax(std::span<const double> wavelengths, std::span<const double> values,
                        const SpectralPeak& peak);

// The wavelength that tells two chips apart by colour: the centroid wavelength of the samples
// at or above 10 % of the peak, each weighted by its value and its share of the wavelength
// axis (widths, as TrapezoidWeights gives them). Stable against noise and the long tails of a
// spectrum.
inline constexpr double kSeparationThreshold = 0.10;
double SeparationWavelength(std::span<const double> wavelengths, std::span<const double> values,
                            std::span<const double> widths, const SpectralPeak& peak);

}  // namespace led
