#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/format_check.h"

namespace led {

// The spectrometer's calibration files: plain text, one pixel (or lamp point) per line,
// numbers separated by blanks.
inline constexpr int kCalibrationPixels = 2048;

// Calibration.Spm, per pixel: the lamp's reference spectrum R and the dark D (counts), the
// lamp's irradiance E (uW/cm^2/nm) and the compensation C = 400 x t x E / (R - D).
struct CalibrationData {
    std::vector<double> reference;
    std::vector<double> dark;
    std::vector<double> irradiance;
    std::vector<double> compensation;
};

// CalDark.Dat: the dark spectra of chips 1, 2 and 3.
using ChipDarks = std::array<std::vector<double>, 3>;

// A lamp file (.LMP): the certified irradiance (uW/cm^2/nm) at rising wavelengths (nm).
struct LampTable {
    std::vector<double> wavelength;
    std::vector<double> irradiance;
};

// A whole word as a finite decimal number ("12", "-0.5", "1.25e+03"); nullopt otherwise.
std::optional<double> DecimalWord(std::string_view word);

// Readers take the file's lines (as ReadGbkLines gives them). Line k is pixel k; at most 2048
// lines are taken and blank lines at the end are ignored; pixels the file does not reach are
// 0 and every array has 2048 values. Each line must start with the numbers of its format (more
// words after them are ignored). A file that does not hold them, or holds no line at all, is
// refused: false, error says why and where, and out is left as it was.
bool ReadCalibrationFile(const std::vector<std::string>& lines, CalibrationData& out,
                         std::string& error);
bool ReadDarkFile(const std::vector<std::string>& lines, ChipDarks& out, std::string& error);
bool ReadSpectrumFile(const std::vector<std::string>& lines, std::vector<double>& out,
                      std::string& error);
// The table holds as many points as the file has lines (at most 2048); the wavelengths must
// rise from line to line.
bool ReadLampFile(const std::vector<std::string>& lines, LampTable& out, std::string& error);

// The files' bytes: 2048 lines with CR LF, missing values written as 0. Calibration.Spm
// "%f    %f    %f    %e" (R, D, E, C); CalDark.Dat "%f    %f    %f" (chips 1, 2, 3); .spec "%f".
std::string WriteCalibrationFile(const CalibrationData& data);
std::string WriteDarkFile(const ChipDarks& darks);
std::string WriteSpectrumFile(std::span<const double> values);

// Everything the readers refuse or pass over: a line without its numbers, words after them,
// blank lines inside the data, lines beyond 2048, fewer than 2048 pixels, falling lamp
// wavelengths.
std::vector<FormatFinding> CheckCalibrationFile(const std::vector<std::string>& lines);
std::vector<FormatFinding> CheckDarkFile(const std::vector<std::string>& lines);
std::vector<FormatFinding> CheckSpectrumFile(const std::vector<std::string>& lines);
std::vector<FormatFinding> CheckLampFile(const std::vector<std::string>& lines);

}  // namespace led
