/*
 * Runs the analyze verb. It reads a spectrum, either as a two-column wavelength and value table or
 * as a .spec file of pixel counts, and prints the colour values SpectrumEvaluator computes from
 * it. For a .spec file, the wavelengths come from the station folder's SpectrumSet.sys and the
 * compensation from Calibration.Spm when it can be read. A table carries its own wavelengths and
 * is marked absolute, which adds IE, LV and LE to the output. Problems in the input give exit code
 * 1, while usage errors and unreadable files give 2.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/verbs.h"
#include "common/field_readers.h"
#include "common/text_file.h"
#include "instruments/colorimetry/spectral_grid.h"
#include "instruments/spectrum_evaluator.h"
#include "setup/calibration_files.h"
#include "setup/settings_files.h"
#include "setup/system_settings.h"

namespace led::app {
namespace {

namespace fs = std::filesystem;

constexpr char kUsage[] =
    "usage: ledstation analyze FILE [--station-dir DIR]\n"
    "  FILE: a text table of wavelength (nm) and spectral irradiance (uW/cm^2/nm), one point a\n"
    "  line (blanks, commas or semicolons between; lines that do not start with a number are\n"
    "  passed over), or a .spec file of 2048 pixel counts whose wavelengths come from\n"
    "  DIR/System/SpectrumSet.sys and whose compensation from DIR/System/Calibration.Spm.\n"
    "  Prints x, y (CIE 1931), CCT (K), Duv, Ra, R1..R14, the dominant wavelength (nm, against\n"
    "  the equal-energy point; negative: complementary), purity (0..1), peak wavelength and\n"
    "  FWHM (nm); for a table also IE (uW/cm^2), LV (lx) and LE (lm/W).\n";

// Filled by ReadTable, or by ReadPixelSetup plus ReadSpectrumFile, and then handed whole to the
// evaluator.
struct SpectrumInput {
    std::vector<double> wavelengths;
    std::vector<double> values;
    std::vector<double> compensation;  // empty: the values are taken as they are
    bool absolute = false;             // values in uW/cm^2/nm
};

// A two-column table may separate its columns by blanks, tabs, commas or semicolons.
constexpr std::string_view kColumnSeparators = " \t,;";

std::optional<std::string> ReadTable(const std::vector<std::string>& lines, SpectrumInput& in) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string_view> fields = SplitWords(lines[i], kColumnSeparators);
        const std::optional<double> nm = fields.empty() ? std::nullopt : DecimalWord(fields[0]);
        if (!nm)
            continue;  // a header or a comment
        const std::optional<double> value =
            fields.size() < 2 ? std::nullopt : DecimalWord(fields[1]);
        if (!value)
            return "line " + std::to_string(i + 1) + ": no value after the wavelength";
        // The negated comparison counts an equal wavelength as not rising.
        if (!in.wavelengths.empty() && !(*nm > in.wavelengths.back())) {
            return "line " + std::to_string(i + 1) + ": the wavelengths do not rise";
        }
        in.wavelengths.push_back(*nm);
        in.values.push_back(*value);
    }
    // At least two points are needed, so a file of only headers gets this message.
    if (in.wavelengths.size() < 2)
        return "holds no spectrum (wavelength and value per line)";
    // Set only after the whole table has been read, so absolute is false on every failure.
    in.absolute = true;
    return std::nullopt;
}

// The pixel wavelengths and the compensation of the station folder.
std::optional<std::string> ReadPixelSetup(const fs::path& station_dir, SpectrumInput& in) {
    const fs::path settings_path = station_dir / "System" / "SpectrumSet.sys";
    const auto settings_lines = ReadGbkLines(settings_path);
    if (!settings_lines)
        return "cannot read " + settings_path.string();
    SpectrometerSettings settings;
    ReadSpectrometerSettings(*settings_lines, settings);
    // The pixel count is capped at kMaxPixels.
    const int pixels = std::min(settings.Pixels, kMaxPixels);
    for (int p = 0; p < pixels; ++p)
        in.wavelengths.push_back(settings.PixelWavelength(p));
    if (pixels < 2 || !StrictlyRising(in.wavelengths)) {
        return settings_path.string() + " gives no rising pixel wavelengths";
    }
    const fs::path calibration_path = station_dir / "System" / "Calibration.Spm";
    const auto calibration_lines = ReadGbkLines(calibration_path);
    CalibrationData calibration;
    std::string error;
    // A missing or unusable calibration does not stop the run. The compensation stays empty, so
    // the counts are used as read, and a note goes to stderr.
    if (calibration_lines && ReadCalibrationFile(*calibration_lines, calibration, error)) {
        in.compensation = calibration.compensation;
    } else {
        std::fprintf(stderr, "ledstation analyze: no usable %s; the counts are taken as they are\n",
                     calibration_path.string().c_str());
    }
    return std::nullopt;
}

// The extension is compared case-insensitively, so ".SPEC" also counts.
bool IsSpecFile(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return extension == ".spec";
}

void Print(const SpectrumInput& in, SpectrumEvaluator& evaluator) {
    const SpectrumEvaluation& e = evaluator.Evaluate();
    std::printf("x: %.5f\n", e.xy.x);
    std::printf("y: %.5f\n", e.xy.y);
    std::printf("CCT: %.1f K\n", e.cct);
    std::printf("Duv: %.5f\n", e.duv);
    std::printf("Ra: %.2f\n", e.rendering.Ra);
    for (std::size_t i = 0; i < e.rendering.R.size(); ++i) {
        std::printf("R%zu: %.2f\n", i + 1, e.rendering.R[i]);
    }
    std::printf("DominantWavelength: %.1f nm\n", e.dominant.wavelengthNm);
    std::printf("Purity: %.4f\n", e.dominant.purity);
    std::printf("PeakWavelength: %.1f nm\n", e.peakWavelength);
    std::printf("FWHM: %.1f nm\n", e.fwhm);
    if (in.absolute) {
        // With no compensation and a time of 1 ms the evaluator's irradiance is the table.
        std::printf("IE: %.4g uW/cm^2\n", evaluator.RadiometricValue(0, 1.0));
        std::printf("LV: %.4g lx\n", evaluator.RadiometricValue(1, 1.0));
        std::printf("LE: %.1f lm/W\n", evaluator.RadiometricValue(2, 1.0));
    }
}

}  // namespace

int RunAnalyze(const std::vector<std::string>& args) {
    std::optional<fs::path> file;
    fs::path station_dir = ".";
    for (std::size_t i = 0; i < args.size(); ++i) {
        // A --station-dir without a value falls to the last branch, since it starts with "--", and
        // prints the usage.
        if (args[i] == "--station-dir" && i + 1 < args.size()) {
            station_dir = args[++i];
        } else if (!file && args[i].rfind("--", 0) != 0) {
            file = args[i];
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    if (!file) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // The file is read before its kind is known, and the same lines go to whichever reader
    // applies.
    const auto lines = ReadGbkLines(*file);
    if (!lines) {
        std::fprintf(stderr, "ledstation analyze: cannot read %s\n", file->string().c_str());
        return 2;
    }
    SpectrumInput in;
    std::optional<std::string> problem;
    std::string error;
    if (IsSpecFile(*file)) {
        problem = ReadPixelSetup(station_dir, in);
        // The counts are read only once the pixel setup has succeeded, so a setup problem is the
        // one reported.
        if (!problem && !ReadSpectrumFile(*lines, in.values, error))
            problem = error;
    } else {
        problem = ReadTable(*lines, in);
    }
    if (problem) {
        std::fprintf(stderr, "ledstation analyze: %s: %s\n", file->string().c_str(),
                     problem->c_str());
        return 1;
    }
    SpectrumEvaluator evaluator;
    // The compensation is empty for tables, and for .spec files without a usable Calibration.Spm.
    evaluator.Configure(in.wavelengths, in.compensation);
    evaluator.LoadSpectrum(in.values, {});
    Print(in, evaluator);
    return 0;
}

}  // namespace led::app
