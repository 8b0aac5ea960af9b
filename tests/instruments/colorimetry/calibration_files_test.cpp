/*
 * Checks the readers and writers for calibration, dark, spectrum and lamp files: six-decimal CRLF
 * lines, exactly 2048 lines written and at most 2048 read, byte-exact round trips, zero padding,
 * and bad files refused while leaving the caller's arrays as they were. The Check functions are
 * tested to report line-numbered findings for what the readers refuse or pass over. Ramp and
 * ExpectNearAll build and compare kCalibrationPixels-long arrays.
 */
#include "setup/calibration_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text_file.h"

namespace led {
namespace {

// Value p is start + step·p, e.g. Ramp(1000.5, 3.25) gives 1000.5, 1003.75, 1007.0.
std::vector<double> Ramp(double start, double step) {
    std::vector<double> values(kCalibrationPixels);
    for (int p = 0; p < kCalibrationPixels; ++p)
        values[p] = start + step * p;
    return values;
}

void ExpectNearAll(const std::vector<double>& got, const std::vector<double>& want,
                   double relative) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t p = 0; p < got.size(); ++p) {
        // The absolute 1e-6 covers six-decimal rounding, which is at most 5e-7.
        ASSERT_NEAR(got[p], want[p], 1e-6 + relative * std::abs(want[p])) << "pixel " << p;
    }
}

std::string FirstLine(const std::string& bytes) {
    // With no newline, find gives npos and npos + 1 wraps to 0, so the result is empty.
    return bytes.substr(0, bytes.find('\n') + 1);
}

TEST(CalibrationFileTest, WritesTheFormatAndReadsItBack) {
    CalibrationData data{Ramp(1000.5, 3.25), Ramp(-2.25, 0.001), Ramp(0.012345, 0.0001),
                         Ramp(1.2345671e-05, 1e-8)};
    const std::string bytes = WriteCalibrationFile(data);
    // The fourth column is printed in exponent form with six digits, so 1.2345671e-05 loses its
    // last digit; hence the relative 1e-6 below.
    EXPECT_EQ(FirstLine(bytes), "1000.500000    -2.250000    0.012345    1.234567e-05\r\n");
    const std::vector<std::string> lines = SplitLines(bytes);
    EXPECT_EQ(lines.size(), 2048u);

    CalibrationData back;
    std::string error;
    ASSERT_TRUE(ReadCalibrationFile(lines, back, error)) << error;
    ExpectNearAll(back.reference, data.reference, 0);
    ExpectNearAll(back.dark, data.dark, 0);
    ExpectNearAll(back.irradiance, data.irradiance, 0);
    ExpectNearAll(back.compensation, data.compensation, 1e-6);
    // Writing what was read must give the same bytes.
    EXPECT_EQ(WriteCalibrationFile(back), bytes);
}

TEST(CalibrationFileTest, DarkAndSpectrumFilesRoundTrip) {
    const ChipDarks darks{Ramp(100.0, 0.5), Ramp(-1.0, 0.25), Ramp(0.0, 0.0)};
    const std::string dark_bytes = WriteDarkFile(darks);
    EXPECT_EQ(FirstLine(dark_bytes), "100.000000    -1.000000    0.000000\r\n");
    ChipDarks dark_back;
    std::string error;
    ASSERT_TRUE(ReadDarkFile(SplitLines(dark_bytes), dark_back, error)) << error;
    for (int chip = 0; chip < 3; ++chip)
        ExpectNearAll(dark_back[chip], darks[chip], 0);

    const std::vector<double> spectrum = Ramp(12.5, 1.125);
    const std::string spectrum_bytes = WriteSpectrumFile(spectrum);
    EXPECT_EQ(FirstLine(spectrum_bytes), "12.500000\r\n");
    std::vector<double> spectrum_back;
    ASSERT_TRUE(ReadSpectrumFile(SplitLines(spectrum_bytes), spectrum_back, error)) << error;
    ExpectNearAll(spectrum_back, spectrum, 0);
    EXPECT_EQ(WriteSpectrumFile(spectrum_back), spectrum_bytes);
}

TEST(CalibrationFileTest, MissingValuesAreWrittenAndReadAsZero) {
    const std::string bytes = WriteSpectrumFile(std::vector<double>{1.0, 2.0});
    const std::vector<std::string> lines = SplitLines(bytes);
    // Two values are still written as 2048 lines, padded with 0.000000.
    ASSERT_EQ(lines.size(), 2048u);
    EXPECT_EQ(lines[2047], "0.000000");

    std::vector<double> values;
    std::string error;
    // Words after a number and blank lines after the last value are accepted, while a blank line
    // between values is refused below.
    ASSERT_TRUE(ReadSpectrumFile({"1.5", "2.5 extra words", "", "  "}, values, error)) << error;
    ASSERT_EQ(values.size(), 2048u);
    EXPECT_EQ(values[0], 1.5);
    EXPECT_EQ(values[1], 2.5);
    EXPECT_EQ(values[2], 0.0);
}

TEST(CalibrationFileTest, TakesAtMost2048Lines) {
    std::vector<std::string> lines(3000, "7");
    // Index 2048 is the 2049th line; reading succeeds because lines past 2048 are not parsed.
    lines[2048] = "not read";
    std::vector<double> values;
    std::string error;
    ASSERT_TRUE(ReadSpectrumFile(lines, values, error)) << error;
    EXPECT_EQ(values.size(), 2048u);

    std::vector<std::string> lamp_lines;
    for (int i = 0; i < 2100; ++i)
        lamp_lines.push_back(std::to_string(300 + i) + " 1.5");
    LampTable lamp;
    ASSERT_TRUE(ReadLampFile(lamp_lines, lamp, error)) << error;
    EXPECT_EQ(lamp.wavelength.size(), 2048u);
    // The 2048th pair is wavelength 300 + 2047 = 2347.
    EXPECT_EQ(lamp.wavelength.back(), 300.0 + 2047);
}

TEST(CalibrationFileTest, ReadsALampTable) {
    LampTable lamp;
    std::string error;
    // Tabs, surrounding spaces, exponents and a plus sign are all accepted.
    ASSERT_TRUE(ReadLampFile({"350\t0.0123", "  400   1.25e-01 ", "450 +2"}, lamp, error)) << error;
    EXPECT_EQ(lamp.wavelength, (std::vector<double>{350, 400, 450}));
    EXPECT_EQ(lamp.irradiance, (std::vector<double>{0.0123, 0.125, 2}));
}

// A file that does not hold its numbers is refused whole, and the arrays in memory survive.
TEST(CalibrationFileTest, RefusesFilesThatDoNotHoldTheirNumbers) {
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::string errorPart;
    };
    const std::vector<Case> spectrum_cases = {
        {"empty file", {}, "no values"},
        {"only blank lines", {"", " \t"}, "no values"},
        {"a word", {"1", "abc"}, "line 2: 'abc'"},
        {"trailing letters", {"1.5abc"}, "line 1"},
        {"not finite", {"1", "2", "nan"}, "line 3"},
        {"a blank line inside", {"1", "", "3"}, "line 2"},
    };
    for (const Case& c : spectrum_cases) {
        // Preset to {42.0} to show that a refused file leaves the array untouched.
        std::vector<double> values{42.0};
        std::string error;
        EXPECT_FALSE(ReadSpectrumFile(c.lines, values, error)) << c.what;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(values, std::vector<double>{42.0}) << c.what;
    }

    CalibrationData calibration{{1.0}, {2.0}, {3.0}, {4.0}};
    std::string error;
    EXPECT_FALSE(ReadCalibrationFile({"1 2 3 4", "1 2 3"}, calibration, error));
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    EXPECT_EQ(calibration.compensation, std::vector<double>{4.0});

    ChipDarks darks{std::vector<double>{9.0}};
    EXPECT_FALSE(ReadDarkFile({"1 2 x"}, darks, error));
    EXPECT_EQ(darks[0], std::vector<double>{9.0});

    LampTable lamp{{500.0}, {1.0}};
    // A repeated wavelength is refused at its second line; a line with one column is refused too.
    EXPECT_FALSE(ReadLampFile({"400 1", "450 1", "450 2"}, lamp, error));
    EXPECT_NE(error.find("line 3"), std::string::npos) << error;
    EXPECT_FALSE(ReadLampFile({"400"}, lamp, error));
    EXPECT_EQ(lamp.wavelength, std::vector<double>{500.0});
}

TEST(CalibrationFileTest, CheckReportsWhatTheReadersRefuseOrPassOver) {
    std::vector<std::string> lines(2050, "1 2 3 4");
    lines[4] = "1 2 3";
    lines[9] = "1 2 3 4 5";
    const std::vector<FormatFinding> findings = CheckCalibrationFile(lines);
    ASSERT_EQ(findings.size(), 3u);
    EXPECT_EQ(findings[0].line, 5);
    EXPECT_EQ(findings[1].line, 10);
    EXPECT_EQ(findings[2].line, 2049);

    // Files written from empty data pass their checks.
    EXPECT_TRUE(CheckCalibrationFile(SplitLines(WriteCalibrationFile({}))).empty());
    EXPECT_TRUE(CheckDarkFile(SplitLines(WriteDarkFile({}))).empty());
    EXPECT_TRUE(CheckSpectrumFile(SplitLines(WriteSpectrumFile({}))).empty());

    const std::vector<FormatFinding> short_file = CheckSpectrumFile({"1", "2"});
    ASSERT_EQ(short_file.size(), 1u);
    EXPECT_EQ(short_file[0].line, 0);

    const std::vector<FormatFinding> lamp = CheckLampFile({"400 1", "390 1", "x 1", "500 1"});
    ASSERT_EQ(lamp.size(), 2u);
    EXPECT_EQ(lamp[0].line, 3);  // not a number
    EXPECT_EQ(lamp[1].line, 2);  // falls
    EXPECT_TRUE(CheckLampFile({"400 1", "500 1"}).empty());
    EXPECT_EQ(CheckDarkFile({}).size(), 1u);
}

}  // namespace
}  // namespace led
