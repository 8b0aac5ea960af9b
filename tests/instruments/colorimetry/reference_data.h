#pragma once

#include <span>
#include <string>
#include <vector>

namespace led::testing {

struct SampledSpectrum {
    std::vector<double> wavelengths;
    std::vector<double> values;
};

// One column (1 = the first after the wavelength) of a table in data/colorimetry/, read at run
// time; commas or blanks between the fields, a header line is passed over.
SampledSpectrum ReferenceColumn(const std::string& file, int column);

// The pixels of the station's usual spectrometer: 2048 pixels, about 340..1030 nm, unevenly
// spaced.
std::vector<double> DefaultPixelWavelengths();

std::vector<double> Gaussian(std::span<const double> wavelengths, double centre_nm, double sigma_nm,
                             double height);

// The table's values at other wavelengths, interpolated linearly (0 outside the table).
std::vector<double> Interpolate(const SampledSpectrum& table, std::span<const double> at);

}  // namespace led::testing
