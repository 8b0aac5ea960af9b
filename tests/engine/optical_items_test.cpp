/*
 * Checks the optical items of a chip routine against FakeInstruments. It covers which library
 * calls each item makes after the chip's acquisition and where its value comes from. It also
 * covers how colour is corrected and judged, what a bad spectrum does to the chip, how the
 * integration time is limited, how the spectrum is thinned for plotting, and how dark spectra are
 * stored per chip. Each case primes the fake's answers and one acquisition, calls Begin, then
 * calls Run with a routine and chip index, and inspects led and fake.calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <map>

#include "common/printf.h"
#include "engine/store_dark.h"
#include "routine_test_support.h"

namespace led::testing {
namespace {

using ::testing::ElementsAreArray;

class OpticalItemTest : public RoutineTest {
  protected:
    OpticalItemTest() {
        // Fixed chromaticity, so wavelength calls show their arguments as (0.3,0.4).
        fake.SetDefault("GetChromaticityX", 0.3);
        fake.SetDefault("GetChromaticityY", 0.4);
    }

    // The calls after the chip's acquisition.
    std::vector<std::string> CallsAfterAcquisition() const {
        // Drops the first four calls, which are the chip's acquisition; it needs at least four
        // recorded calls.
        return {fake.calls.begin() + 4, fake.calls.end()};
    }
};

// The result-block values that PWL, DeltaWL, PUR, CCT and CRI report.
const std::map<int, float> kResultFloats = {{EmissionResult::kPeakWl, 455.0f},
                                            {EmissionResult::kDeltaWl, 20.0f},
                                            {EmissionResult::kPurity, 0.5f},
                                            {EmissionResult::kCct, 5000.0f},
                                            {EmissionResult::kCri, 80.0f}};

struct ValueCase {
    const char* item;
    int wlStep;
    double value;
    std::vector<std::string> calls;
};

TEST_F(OpticalItemTest, EachOpticalTypeReadsItsValueFromTheLibraryOrTheResultBlock) {
    const std::vector<std::string> colour = {"UpdateColour()", "GetChromaticityX()",
                                             "GetChromaticityY()"};
    // IE, LV and LE ask for radiometric quantities 0, 1 and 2 at the chip's 12.5 ms. WL fetches
    // colour, then one dominant wavelength: the 1 nm or the 5 nm one, by intWLStep. PWL and
    // DeltaWL read the result block with no further calls. PUR, CCT and CRI fetch colour yet take
    // their value from the result block.
    const ValueCase cases[] = {
        {"IE", 0, 7.5, {"GetRadiometricValue(0,12.5)"}},
        {"LV", 0, 7.5, {"GetRadiometricValue(1,12.5)"}},
        {"LE", 0, 7.5, {"GetRadiometricValue(2,12.5)"}},
        {"WL", 0, 452, Concat({colour, {"DominantWavelength1nm(0.3,0.4)"}})},
        {"WL", 1, 455, Concat({colour, {"DominantWavelength5nm(0.3,0.4)"}})},
        {"PWL", 0, 455, {}},
        {"DeltaWL", 0, 20, {}},
        {"PUR", 0, 0.5, colour},
        {"CCT", 0, 5000, colour},
        {"CRI", 0, 80, colour},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.item);
        // Each run consumes one acquisition and adds to the recorded calls, so both are renewed
        // per case.
        fake.calls.clear();
        fake.SetDefault("GetRadiometricValue", 7.5);
        fake.SetDefault("DominantWavelength1nm", 452);
        fake.SetDefault("DominantWavelength5nm", 455);
        fake.ScriptAcquisition({.resultFloats = kResultFloats});
        // Limits of 0 to 10000 let every case's value pass.
        recipe.chips[0] = ChipWith({{.name = c.item, .min = 0, .max = 10000}});
        recipe.chips[0].IntegrationTime = 12.5;
        recipe.chips[0].intWLStep = c.wlStep;
        Begin();
        EXPECT_TRUE(Run(ChipRoutine::NoReverseNormal, 0));
        EXPECT_THAT(CallsAfterAcquisition(), ElementsAreArray(c.calls));
        EXPECT_NEAR(led.chips[0].items[0].value, c.value, 1e-6);
        EXPECT_TRUE(led.chips[0].items[0].Passed());
    }
}

TEST_F(OpticalItemTest, ColourIsFetchedOnceButAnXyzItemFetchesItAnew) {
    recipe.chips[0] = ChipWith({{.name = "XYZ"},
                                {.name = "WL", .max = 1000},
                                {.name = "CCT", .max = 10000},
                                {.name = "XYZ(2)"}});
    // The unit square holds any colour, so all four items pass.
    recipe.chips[0].xyzQuadrangle = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    fake.ScriptAcquisition({.resultFloats = {{0, 0.5f}, {1, 0.5f}}});
    Begin();
    Run(ChipRoutine::Normal, 0);
    const std::vector<std::string> colour = {"UpdateColour()", "GetChromaticityX()",
                                             "GetChromaticityY()"};
    // The first XYZ fetches colour, WL reuses it and only adds its wavelength call, CCT makes no
    // call, and XYZ(2) fetches colour again.
    EXPECT_THAT(CallsAfterAcquisition(),
                ElementsAreArray(Concat({colour, {"DominantWavelength1nm(0.3,0.4)"}, colour})));
    EXPECT_EQ(Verdicts(led.chips[0]), "PPPP");
}

struct XyzCase {
    const char* name;
    double measuredX;
    double measuredY;
    bool passed;
};

// The library reports the measured colour; the item is judged and kept on the corrected one.
TEST_F(OpticalItemTest, XyzJudgesTheCorrectedColour) {
    // Corrected x is measured × 1.1 + 0.01, and corrected y is measured × 0.9 − 0.02. A measured y
    // of 0.466672 gives 0.4000048 and passes, while 0.46672 gives 0.400048 and fails. So the edge
    // tolerance lies between about 5e-6 and 5e-5 past the edge. A measured x of 0.37 gives 0.417,
    // past 0.4.
    const XyzCase cases[] = {
        {"Inside", 0.3, 0.4, true},                           // corrected 0.34, 0.34
        {"OnTheEdgeWithinTolerance", 0.3, 0.466672, true},    // corrected y 0.400005
        {"BeyondTheTolerance", 0.3, 0.46672, false},          // corrected y 0.400048
        {"MeasuredInsideButCorrectedOutside", 0.37, 0.38, false},  // corrected x 0.417
    };
    for (const XyzCase& c : cases) {
        SCOPED_TRACE(c.name);
        recipe.chips[0] = ChipWith({{.name = "XYZ",
                                     .calibrationWay = CalibrationWay::Both,
                                     .calMul = 1.1,
                                     .calAdd = 0.01,
                                     .calMulY = 0.9,
                                     .calAddY = -0.02}});
        recipe.chips[0].xyzQuadrangle = {{{0.3, 0.3}, {0.4, 0.3}, {0.4, 0.4}, {0.3, 0.4}}};
        // One value each, taken by the run's single colour fetch.
        fake.Script("GetChromaticityX", {c.measuredX});
        fake.Script("GetChromaticityY", {c.measuredY});
        fake.ScriptAcquisition({});
        Begin();
        Run(ChipRoutine::Normal, 0);
        const ChipMeasurement& chip = led.chips[0];
        EXPECT_EQ(chip.items[0].Passed(), c.passed);
        // colour keeps the library's measured value; correctedColour and the item's x, y hold the
        // corrected one.
        EXPECT_DOUBLE_EQ(chip.colour.x, c.measuredX);
        EXPECT_NEAR(chip.correctedColour.x, c.measuredX * 1.1 + 0.01, 1e-12);
        EXPECT_NEAR(chip.correctedColour.y, c.measuredY * 0.9 - 0.02, 1e-12);
        EXPECT_DOUBLE_EQ(chip.items[0].x, chip.correctedColour.x);
        EXPECT_DOUBLE_EQ(chip.items[0].y, chip.correctedColour.y);
    }
}

// Items CCT and CRI; the first stops the chip when it fails without ContTest.
struct AcquisitionCase {
    const char* name;
    int status;
    float peakRaw;
    // ContTest of the CCT item, which lets CRI still run after CCT fails.
    bool firstContTest;
    bool good;
    // One letter per item: P passed, F failed, - not reached.
    std::string verdicts;
    // What Run returns.
    bool completed;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const AcquisitionCase& c, std::ostream* os) { *os << c.name; }

class AcquisitionOutcomeTest : public OpticalItemTest,
                               public ::testing::WithParamInterface<AcquisitionCase> {};

// A raw count above 60000 or a non-zero status marks the spectrum bad. Its optical items then fail
// with value 0 and colour is never fetched. The chip stops unless the failing item has ContTest.
TEST_P(AcquisitionOutcomeTest, OpticalItemsOfABadSpectrumAreZeroAndFailed) {
    const AcquisitionCase& c = GetParam();
    recipe.chips[0] = ChipWith(
        {{.name = "CCT", .max = 10000, .contTest = c.firstContTest}, {.name = "CRI", .max = 100}});
    fake.ScriptAcquisition(
        {.status = c.status, .peakRaw = c.peakRaw, .resultFloats = kResultFloats});
    Begin();

    EXPECT_EQ(Run(ChipRoutine::KeepLight, 0), c.completed);

    const ChipMeasurement& chip = led.chips[0];
    EXPECT_TRUE(chip.spectrumTaken);
    EXPECT_EQ(chip.spectrumGood, c.good);
    EXPECT_EQ(Verdicts(chip), c.verdicts);
    for (const ItemResult& item : chip.items) {
        if (item.Failed()) {
            EXPECT_EQ(item.value, 0.0);
        }
    }
    const bool colourFetched =
        std::find(fake.calls.begin(), fake.calls.end(), "UpdateColour()") != fake.calls.end();
    EXPECT_EQ(colourFetched, c.good);
    // After a good acquisition the fourth recorded call switches the lamp off; a failed status
    // does not produce that call there.
    const bool lampOffAfterAcquisition =
        fake.calls.size() > 3 && fake.calls[3] == "SmuOutputOff(1,0)";
    EXPECT_EQ(lampOffAfterAcquisition, c.status == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, AcquisitionOutcomeTest,
    ::testing::Values(
        AcquisitionCase{"RawAtTheLimitIsGood", 0, 60000.0f, false, true, "PP", true},
        AcquisitionCase{"RawAboveTheLimitStops", 0, 60000.5f, false, false, "F-", false},
        // goes on to CRI, which fails and stops the chip
        AcquisitionCase{"RawAboveTheLimitWithContTest", 0, 60000.5f, true, false, "FF", false},
        AcquisitionCase{"FailedAcquisitionStops", -1, 1000.0f, false, false, "F-", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpticalItemTest, ChipIntegrationTimeIsHeldTo0Point1To60Ms) {
    // Times above 60 ms go to the acquisition as 60, and times below 0.1 ms go as 0.1, while the
    // radiometric call keeps the recipe's time.
    const std::pair<double, const char*> cases[] = {
        {100.0, "60"}, {60.0, "60"}, {12.5, "12.5"}, {1.0, "1"}, {0.05, "0.1"}};
    for (const auto& [time, sent] : cases) {
        fake.calls.clear();
        recipe.chips[1] = ChipWith({{.name = "IE", .max = 100}});
        recipe.chips[1].IntegrationTime = time;
        Begin();
        // Chip index 1, so the acquisition and the expected calls name chip 1.
        Run(ChipRoutine::Normal, 1);
        // The radiometric value takes the chip's own time.
        const std::string radiometric = Printf("GetRadiometricValue(0,%g)", time);
        EXPECT_THAT(fake.calls,
                    ElementsAreArray(Concat({ChipAcquisition(1, sent), {radiometric}})));
    }
}

TEST_F(OpticalItemTest, AcquisitionKeepsEveryEighthPixelAndThePeakForThePlot) {
    recipe.chips[0] = ChipWith({{.name = "IE", .max = 100}});
    Begin();
    Run(ChipRoutine::Normal, 0);
    const SpectrumTrace& plot = led.chips[0].plot;
    EXPECT_EQ(plot.values[1], 8.0f);  // the fake's spectrum is pixel % 512
    // Plot point i is pixel 8i. Point 64 is pixel 512, which the fake sets to 0, and point 255 is
    // pixel 2040, giving 504.
    EXPECT_EQ(plot.values[64], 0.0f);
    EXPECT_EQ(plot.values[255], 2040.0f - 1536.0f);
    EXPECT_EQ(plot.wavelengths[1], 342.0f);
    EXPECT_EQ(plot.peak, 511.0);  // over every pixel, not only the plotted ones
    // The three points are consistent with x = (wavelength − 150) × 0.48: 200 gives 24 and 900
    // gives 360.
    EXPECT_EQ(SpectrumPlotX(150.0f), 0);
    EXPECT_EQ(SpectrumPlotX(200.0f), 24);
    EXPECT_EQ(SpectrumPlotX(900.0f), 360);
}

// With intChip 0, only chip index 0's dark is stored and darks[1] keeps its old contents. With
// intChip 4, all three chips are stored, each at its own integration time with 1 average and
// boxcar 3.
TEST(StoreDarkTest, StoresTheDarkOfEachChipInUseAtItsIntegrationTime) {
    FakeInstruments fake;
    Recipe recipe;
    recipe.chips[0].IntegrationTime = 10;
    recipe.chips[1].IntegrationTime = 20;
    recipe.chips[2].IntegrationTime = 100;  // not held to the test's limits
    ChipDarks darks;
    darks[1] = {42.0};

    recipe.intChip = 0;
    StoreDark(fake, recipe, darks);
    EXPECT_THAT(fake.calls, ElementsAreArray({"Emission_DarkStorage_3LED(0,10,1,3)"}));
    EXPECT_THAT(darks[1], ElementsAreArray({42.0}));

    fake.calls.clear();
    recipe.intChip = 4;
    StoreDark(fake, recipe, darks);
    EXPECT_THAT(fake.calls, ElementsAreArray({"Emission_DarkStorage_3LED(0,10,1,3)",
                                              "Emission_DarkStorage_3LED(1,20,1,3)",
                                              "Emission_DarkStorage_3LED(2,100,1,3)"}));
    for (int chip = 0; chip < 3; ++chip) {
        // Each stored dark fills kMaxPixels entries. The fake's values are chip + 1 plus pixel /
        // 1000, as the first and last pixels show.
        ASSERT_EQ(darks[chip].size(), size_t(kMaxPixels));
        EXPECT_FLOAT_EQ(darks[chip][0], float(chip + 1));
        EXPECT_FLOAT_EQ(darks[chip][2047], float(chip + 1) + 2.047f);
    }
}

}  // namespace
}  // namespace led::testing
