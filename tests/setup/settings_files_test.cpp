/*
 * Checks the writers, readers and checkers of the system and spectrometer settings files. Writing
 * gives fixed "Name:, value" lines ending in CRLF, and reading those lines back and writing again
 * gives the same bytes. The reader's scan rules are pinned down case by case: out-of-range or
 * overflowing whole numbers are not taken, minus signs are lost on some fields, digits stop at the
 * first other character, and missing decimals become zero. The checkers report, by 1-based line,
 * each place where the file would read otherwise than it stands.
 */
#include "setup/settings_files.h"

#include <gtest/gtest.h>

#include "common/text_file.h"

namespace led {
namespace {

SystemSettings SampleSystem() {
    // The fractions -0.25, 0.125 and -1.5 are exact in binary, so three-decimal text reads back to
    // the same values.
    return {.MachineType = 120,
            .VRoffsetA = -0.25,
            .VRoffsetB = 0.125,
            .VRoffsetC = -1.5,
            .CheckCount = 7,
            .ValidCount = 5,
            .SentBinDelay = 3,
            .Mintesttime = 25};
}

SpectrometerSettings SampleSpectrometer() {
    return {.Pixels = 2048,
            .Intercept = 338.5,
            .FirstCoeff = 0.3542,
            .SecondCoeff = -0.000012,
            .ThirdCoeff = -0.000001,
            .IniTimeRate = 80,
            .WaitInteDelay = 20};
}

TEST(SettingsFiles, WriteTheirLinesInFormatAndReadThemBack) {
    const std::string system = WriteSystemSettings(SampleSystem());
    // System decimals are written with three places, for example -0.25 as -0.250.
    EXPECT_EQ(system,
              "MachineType:, 120\r\nVRoffsetA:, -0.250\r\nVRoffsetB:, 0.125\r\n"
              "VRoffsetC:, -1.500\r\nCheckCount:, 7\r\nValidCount:, 5\r\nSentBinDelay:, 3\r\n"
              "Mintesttime:, 25\r\n");
    SystemSettings system_read;
    ReadSystemSettings(SplitLines(system), system_read);
    EXPECT_EQ(WriteSystemSettings(system_read), system);

    const std::string spectrometer = WriteSpectrometerSettings(SampleSpectrometer());
    // Spectrometer decimals get six places and padded keys. The Intercept field is written under
    // the key "Intecept:,".
    EXPECT_EQ(spectrometer,
              "Pixels:,      2048\r\nIntecept:,    338.500000\r\nFirstCoeff:,  0.354200\r\n"
              "SecondCoeff:, -0.000012\r\nThirdCoeff:,  -0.000001\r\nIniTimeRate:, 80\r\n"
              "WaitInteDelay:, 20\r\n");
    SpectrometerSettings spectrometer_read;
    ReadSpectrometerSettings(SplitLines(spectrometer), spectrometer_read);
    EXPECT_EQ(WriteSpectrometerSettings(spectrometer_read), spectrometer);
}

TEST(SettingsFiles, ReadEachValueAsItsScanPatternFindsIt) {
    struct SystemCase {
        size_t line;
        const char* text;
        SystemSettings expected;
    };
    SystemSettings base = SampleSystem();
    // with copies base and applies one change, so each expected value differs from base in a
    // single field.
    const auto with = [&base](auto change) {
        SystemSettings settings = base;
        change(settings);
        return settings;
    };
    // 500 is the largest MachineType taken. 501, 0 and an overflowing value leave the old count.
    // -5 reads as 5. Text without digits leaves a whole number but zeroes a decimal. "1x5" stops
    // at the x and reads 1.
    const SystemCase system_cases[] = {
        {2, "VRoffsetB:, -0.250", with([](auto& s) { s.VRoffsetB = -0.25; })},
        {0, "MachineType:, 500", with([](auto& s) { s.MachineType = 500; })},
        {0, "MachineType:, 501", base},  // not taken: the bin count stays
        {0, "MachineType:, 0", base},
        {0, "MachineType:, -5", with([](auto& s) { s.MachineType = 5; })},  // the sign is lost
        {0, "MachineType:, 99999999999", base},
        {6, "SentBinDelay:, none", base},  // a whole number without digits stays
        {2, "VRoffsetB:, none", with([](auto& s) { s.VRoffsetB = 0.0; })},  // a decimal is 0
        {7, "Mintesttime:, 1x5", with([](auto& s) { s.Mintesttime = 1; })},
    };
    for (const SystemCase& c : system_cases) {
        std::vector<std::string> lines = SplitLines(WriteSystemSettings(base));
        lines[c.line] = c.text;
        // The read starts from base, so a value that is not taken shows up as base's value.
        SystemSettings read = base;
        ReadSystemSettings(lines, read);
        EXPECT_EQ(WriteSystemSettings(read), WriteSystemSettings(c.expected)) << c.text;
    }

    struct SpectrometerCase {
        size_t line;
        const char* text;
        // A pointer to member picks the one field each case checks.
        double SpectrometerSettings::*field;
        double expected;
    } spectrometer_cases[] = {
        {1, "Intecept:,    -12.5", &SpectrometerSettings::Intercept, 12.5},
        {2, "FirstCoeff:,  -0.5", &SpectrometerSettings::FirstCoeff, 0.5},
        {3, "SecondCoeff:, -0.000012", &SpectrometerSettings::SecondCoeff, -0.000012},
        {4, "ThirdCoeff:,  -1.5e-9", &SpectrometerSettings::ThirdCoeff, -1.5},
    };
    for (const SpectrometerCase& c : spectrometer_cases) {
        std::vector<std::string> lines =
            SplitLines(WriteSpectrometerSettings(SampleSpectrometer()));
        lines[c.line] = c.text;
        SpectrometerSettings read;
        ReadSpectrometerSettings(lines, read);
        EXPECT_EQ(read.*c.field, c.expected) << c.text;
    }
}

TEST(SettingsFiles, MissingLinesLeaveWholeNumbersAndZeroDecimals) {
    SystemSettings system = SampleSystem();
    // Only the MachineType line is present: MachineType is taken, the other whole numbers keep
    // their sample values and the decimals become 0.
    ReadSystemSettings({"MachineType:, 64"}, system);
    EXPECT_EQ(system.MachineType, 64);
    EXPECT_EQ(system.VRoffsetA, 0.0);
    EXPECT_EQ(system.Mintesttime, 25);

    SpectrometerSettings spectrometer = SampleSpectrometer();
    // An empty file keeps Pixels and WaitInteDelay but zeroes Intercept.
    ReadSpectrometerSettings({}, spectrometer);
    EXPECT_EQ(spectrometer.Pixels, 2048);
    EXPECT_EQ(spectrometer.Intercept, 0.0);
    EXPECT_EQ(spectrometer.WaitInteDelay, 20);
}

TEST(SpectrometerSettings, PlacesPixelsOnTheWavelengthPolynomial) {
    // The wavelength is Intercept + FirstCoeff·p + SecondCoeff·p² + ThirdCoeff·p³; at p = 100 this
    // is 340 + 50 = 390.
    SpectrometerSettings s{.Intercept = 340.0, .FirstCoeff = 0.5};
    EXPECT_EQ(s.PixelWavelength(0), 340.0);
    EXPECT_EQ(s.PixelWavelength(100), 390.0);
    s.SecondCoeff = -0.001;
    s.ThirdCoeff = 0.00001;
    // At p = 10 the terms are 5, -0.1 and 0.01; DOUBLE_EQ allows for rounding in their sum.
    EXPECT_DOUBLE_EQ(s.PixelWavelength(10), 340.0 + 5.0 - 0.1 + 0.01);
}

TEST(CheckSettingsFiles, FindNothingInWrittenFiles) {
    EXPECT_TRUE(CheckSystemSettings(SplitLines(WriteSystemSettings(SampleSystem()))).empty());
    EXPECT_TRUE(
        CheckSpectrometerSettings(SplitLines(WriteSpectrometerSettings(SampleSpectrometer())))
            .empty());
}

TEST(CheckSettingsFiles, ReportWhatReadsOtherwiseThanItStands) {
    struct Case {
        bool system;
        size_t line;  // replaced; past the end it is added
        const char* text;
        FormatFinding expected;
    } cases[] = {
        {true, 0, "MachineType:, 501", {1, "MachineType 501 is outside 1..500 and is not taken"}},
        {true, 0, "MachineType:, 0", {1, "MachineType 0 is outside 1..500 and is not taken"}},
        {true, 6, "SentBinDelay:, -2", {7, "SentBinDelay -2 is read without its minus sign"}},
        {true, 7, "Mintesttime:, 2O", {8, "Mintesttime 2O is not a whole number"}},
        {true, 2, "VRoffsetB:, 0.1.2", {3, "VRoffsetB 0.1.2 is not a number"}},
        {true, 3, "VRoffsetA:, 0.5", {4, "expected the \"VRoffsetC:,\" line"}},
        {true, 8, "MachineType:, 50", {9, "extra line, not read"}},
        {false, 1, "Intecept:,    -12.5", {2, "Intecept -12.5 is read without its minus sign"}},
        {false, 0, "Pixels:,      0", {1, "Pixels 0 is below 1"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines =
            SplitLines(c.system ? WriteSystemSettings(SampleSystem())
                                : WriteSpectrometerSettings(SampleSpectrometer()));
        if (c.line < lines.size()) {
            lines[c.line] = c.text;
        } else {
            lines.push_back(c.text);
        }
        const std::vector<FormatFinding> findings =
            c.system ? CheckSystemSettings(lines) : CheckSpectrometerSettings(lines);
        EXPECT_EQ(findings, std::vector<FormatFinding>{c.expected}) << c.text;
    }
    const std::vector<FormatFinding> short_file = CheckSystemSettings({"MachineType:, 50"});
    EXPECT_EQ(short_file,
              (std::vector<FormatFinding>{{0, "the file ends before the VRoffsetA line"}}));
}

}  // namespace
}  // namespace led
