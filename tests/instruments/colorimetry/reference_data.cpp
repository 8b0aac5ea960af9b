/*
 * Test helpers that read reference tables from the data directory, model the station
 * spectrometer's pixel wavelengths, build Gaussian lines and resample a table onto other
 * wavelengths by linear interpolation.
 */
#include "reference_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "common/text_file.h"

namespace led::testing {

SampledSpectrum ReferenceColumn(const std::string& file, int column) {
    const std::string path = std::string(LEDSTATION_DATA_DIR) + "/colorimetry/" + file;
    const auto bytes = ReadFileBytes(path);
    // A missing file fails the test but carries on with an empty table, through value_or.
    EXPECT_TRUE(bytes.has_value()) << path;
    SampledSpectrum table;
    for (std::string line : SplitLines(bytes.value_or(""))) {
        // Header and blank lines are skipped because they do not start with a digit.
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0])))
            continue;
        // Commas become blanks so that strtod, which skips leading whitespace, reads either
        // separator.
        for (char& c : line) {
            if (c == ',')
                c = ' ';
        }
        const char* cursor = line.c_str();
        char* end = nullptr;
        table.wavelengths.push_back(std::strtod(cursor, &end));
        double value = 0.0;
        // Each strtod starts where the previous one stopped, so after column passes value holds
        // that field; column 0 leaves value at 0.
        for (int c = 0; c < column; ++c) {
            cursor = end;
            value = std::strtod(cursor, &end);
        }
        table.values.push_back(value);
    }
    return table;
}

std::vector<double> DefaultPixelWavelengths() {
    std::vector<double> wavelengths(2048);
    for (int p = 0; p < 2048; ++p)
        wavelengths[p] = 340.0 + 0.3542 * p - 0.000008 * p * p;
    return wavelengths;
}

std::vector<double> Gaussian(std::span<const double> wavelengths, double centre_nm, double sigma_nm,
                             double height) {
    std::vector<double> values;
    for (double nm : wavelengths) {
        const double z = (nm - centre_nm) / sigma_nm;
        values.push_back(height * std::exp(-0.5 * z * z));
    }
    return values;
}

std::vector<double> Interpolate(const SampledSpectrum& table, std::span<const double> at) {
    std::vector<double> values;
    const std::vector<double>& w = table.wavelengths;
    for (double nm : at) {
        double value = 0.0;
        for (std::size_t i = 0; i + 1 < w.size(); ++i) {
            // The first segment that brackets nm is used; nm outside the table leaves value at 0.
            if (nm >= w[i] && nm <= w[i + 1]) {
                value = table.values[i] +
                        (table.values[i + 1] - table.values[i]) * (nm - w[i]) / (w[i + 1] - w[i]);
                break;
            }
        }
        values.push_back(value);
    }
    return values;
}

}  // namespace led::testing
