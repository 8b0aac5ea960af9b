// `ledstation analyze` through the real program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "common/atomic_save.h"
#include "reference_data.h"
#include "setup/calibration_files.h"
#include "setup/settings_files.h"
#include "support/ledstation_program.h"
#include "support/temp_dir.h"

namespace led {
namespace {

namespace fs = std::filesystem;

// The verb's run, with the values it printed one "name: value" a line.
struct AnalyzeRun : testing::ProgramRun {
    // Keyed by the text before the first ": " of each line.
    std::map<std::string, double> values;
};

AnalyzeRun RunAnalyze(const std::string& arguments) {
    // The verb's arguments follow "analyze " on the program's command line.
    AnalyzeRun result{testing::RunLedstation("analyze " + arguments), {}};
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t colon = line.find(": ");
        if (colon != std::string::npos) {
            // atof gives 0 for text it cannot read, and a later line with the same name overwrites
            // the earlier one.
            result.values[line.substr(0, colon)] = std::atof(line.c_str() + colon + 2);
        }
    }
    return result;
}

class AnalyzeVerbTest : public ::testing::Test {
  protected:
    // The station folder needs a System subfolder to hold SpectrumSet.sys.
    void SetUp() override { fs::create_directories(dir_ / "System"); }
    const testing::TempDir dir_;
};

TEST_F(AnalyzeVerbTest, PrintsTheValuesOfATable) {
    const AnalyzeRun r =
        RunAnalyze(std::string(LEDSTATION_DATA_DIR) + "/colorimetry/cie_illuminant_D65_1nm.csv");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NEAR(r.values.at("x"), 0.31272, 0.0001);
    EXPECT_NEAR(r.values.at("y"), 0.32903, 0.0001);
    EXPECT_NEAR(r.values.at("CCT"), 6504.0, 3.0);
    EXPECT_NEAR(r.values.at("Ra"), 100.0, 0.1);
    for (const char* name : {"Duv", "R1", "R14", "DominantWavelength", "Purity", "PeakWavelength",
                             "FWHM", "IE", "LV", "LE"}) {
        // Only presence is checked for these names, not values.
        EXPECT_TRUE(r.values.count(name)) << name << "\n" << r.output;
    }
}

TEST_F(AnalyzeVerbTest, TakesTheWavelengthsOfASpecFileFromTheStationFolder) {
    SpectrometerSettings settings;
    settings.Pixels = 2048;
    settings.Intercept = 340.0;
    settings.FirstCoeff = 0.3542;
    settings.SecondCoeff = -0.000008;
    ASSERT_EQ(AtomicSave(dir_ / "System" / "SpectrumSet.sys", WriteSpectrometerSettings(settings)),
              0);
    const std::vector<double> line =
        testing::Gaussian(testing::DefaultPixelWavelengths(), 550.0, 10.0, 20000.0);
    ASSERT_EQ(AtomicSave(dir_ / "line.spec", WriteSpectrumFile(line)), 0);

    const AnalyzeRun r =
        RunAnalyze((dir_ / "line.spec").string() + " --station-dir " + dir_.Path().string());
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NEAR(r.values.at("PeakWavelength"), 550.0, 0.1);
    EXPECT_NEAR(r.values.at("FWHM"), 23.5, 0.1);
    // The output must name Calibration.Spm.
    EXPECT_NE(r.output.find("Calibration.Spm"), std::string::npos) << r.output;
}

TEST_F(AnalyzeVerbTest, BadInputGetsAMessageAndAnExitCode) {
    ASSERT_EQ(AtomicSave(dir_ / "words.txt", "wavelength,value\r\nnothing here\r\n"), 0);
    ASSERT_EQ(AtomicSave(dir_ / "falling.txt", "500 1\r\n400 1\r\n"), 0);
    ASSERT_EQ(AtomicSave(dir_ / "x.spec", "1\r\n"), 0);
    // Exit code 2 for a missing argument or file, 1 for a file whose contents cannot be used;
    // every case's output must mention analyze.
    struct Case {
        std::string arguments;
        int exitCode;
    } const cases[] = {
        {"", 2},
        {(dir_ / "missing.txt").string(), 2},
        {(dir_ / "words.txt").string(), 1},
        {(dir_ / "falling.txt").string(), 1},
        {(dir_ / "x.spec").string() + " --station-dir " + dir_.Path().string(),
         1},  // no SpectrumSet.sys
    };
    for (const Case& c : cases) {
        const AnalyzeRun r = RunAnalyze(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments << "\n" << r.output;
        EXPECT_NE(r.output.find("analyze"), std::string::npos) << r.output;
    }
}

}  // namespace
}  // namespace led
