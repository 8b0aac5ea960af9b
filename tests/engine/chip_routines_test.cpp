/*
 * Runs chip routines against a fake that records every instrument call, then checks the calls in
 * order, the verdict of each item, the stop index and the corrected values. The fixture tests fill
 * the recipe and the fake's answers, call Begin, then Run a routine on a chip index. One suite
 * runs six routines over a chip with every item kind. Another covers where a failing item stops
 * the chip, with and without contTest, and what stays switched on. Separate tests cover the VF
 * offset, JudgeItem's calibration and limits, and VfAverage, which links the runs of three chips.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>

#include "engine/judge_item.h"
#include "routine_test_support.h"

namespace led::testing {
namespace {

using ::testing::ElementsAreArray;

// Fixture for the non-parameterised routine tests; all state and helpers come from RoutineTest.
class ChipRoutineTest : public RoutineTest {};

// One item of every electrical type, an optical item and one of no known type.
std::vector<TestItem> EveryKindOfItem() {
    // The order is relied on: tests read items[0] (IR), [3] (VF) and [8] (CCT), and every verdict
    // string has one character per item in this order, so IR, VR, VZ, VF, IF, IV, DVF, THY, CCT,
    // FOO.
    return {
        {.name = "IR", .delayMs = 2, .vComp = 5, .iComp = 0.1, .min = 0, .max = 10},
        {.name = "VR", .delayMs = 3, .vComp = 4, .iComp = 0.01, .min = 0, .max = 100},
        {.name = "VZ", .delayMs = 4, .vComp = 6, .iComp = 0.02, .min = 0, .max = 100},
        {.name = "VF", .delayMs = 10, .vComp = 5, .iComp = 20, .min = 2, .max = 4},
        {.name = "IF", .delayMs = 5, .vComp = 3, .iComp = 30, .min = 0, .max = 100},
        {.name = "IV", .delayMs = 6, .vComp = 5, .iComp = 20, .min = 0, .max = 1000},
        {.name = "DVF", .delayMs = 7, .vComp = 5, .iComp = 20, .min = 0, .max = 1},
        {.name = "THY", .delayMs = 0, .vComp = 8, .iComp = 9, .min = 0, .max = 10},
        {.name = "CCT", .min = 0, .max = 10000},
        {.name = "FOO", .min = 0, .max = 10},
    };
}

struct VariantCase {
    const char* name;
    ChipRoutine routine;
    // The fake's whole record for one Run, compared element by element, so an extra, missing or
    // reordered call fails the case.
    std::vector<std::string> calls;
    // One character per item of EveryKindOfItem, where '-' marks an item the routine did not
    // measure.
    std::string verdicts;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const VariantCase& c, std::ostream* os) { *os << c.name; }

// A one-shot call carries the item's vComp, iComp and delayMs in that order, e.g. the IR item (5,
// 0.1, 2) gives SmuMeasureIR(5,0.1,2).
const std::vector<std::string> kOneShotIrVr = {"SmuMeasureIR(5,0.1,2)", "SmuMeasureVR(4,0.01,3)"};
// Held readings pass only the item's delay. The source values come from the routine, not from
// vComp and iComp, and after VR the output goes off with settle 600.
const std::vector<std::string> kHeldIrVr = {
    "SmuSourceOn(3.1,0.1)", "SmuDelay(15000)", "SmuHoldMeasureIR(2)",  // IR drive capped
    "SmuSourceOn(3.1,20)",  "SmuDelay(15000)", "SmuHoldMeasureVR(3)", "SmuOutputOff(1,600)"};
// Keep-light routines switch the source on again and wait before the held forward readings.
const std::vector<std::string> kKeepLightOn = {"SmuSourceOn(3.1,20)", "SmuDelay(15000)"};
// SmuStatusFlag follows each VF reading and decides whether the chip's VF offset is added. IV's
// first two and last arguments come from the routine and the middle three from the item. DVF
// passes iComp and delay, and THY passes vComp and iComp.
const std::vector<std::string> kOneShotForward = {
    "SmuMeasureVF(5,20,10)",      "SmuStatusFlag()",     "SmuMeasureIF(3,30,5)",
    "SmuMeasureIV(0,2,5,20,6,1)", "SmuMeasureDVF(20,7)", "SmuMeasureTHY(8,9)"};
// Only VF and IF switch to held readings; IV, DVF and THY stay one-shot in every routine.
const std::vector<std::string> kHeldForward = {"SmuHoldMeasureVF(10)", "SmuStatusFlag()",
                                               "SmuHoldMeasureIF(5)",  "SmuMeasureIV(0,2,5,20,6,1)",
                                               "SmuMeasureDVF(20,7)",  "SmuMeasureTHY(8,9)"};
// Colour readings are taken only for the CCT item, after an acquisition.
const std::vector<std::string> kColour = {"UpdateColour()", "GetChromaticityX()",
                                          "GetChromaticityY()"};
// Final switch-off of the keep-light routines, with settle 0 rather than the 600 used after held
// VR.
const std::vector<std::string> kOff = {"SmuOutputOff(1,0)"};

class ChipRoutineVariantTest : public RoutineTest,
                               public ::testing::WithParamInterface<VariantCase> {};

// Every default reading lies inside its item's limits, so each measured item passes and the
// verdicts show only which items the routine measures.
TEST_P(ChipRoutineVariantTest, MeasuresInOrderWithTheRoutinesDrives) {
    const VariantCase& c = GetParam();
    recipe.chips[0] = ChipWith(EveryKindOfItem());
    // IR is judged as |reading| x 1000, so -0.002 becomes 2, inside 0..10.
    fake.SetDefault("SmuMeasureIR", -0.002);
    fake.SetDefault("SmuHoldMeasureIR", -0.002);
    fake.SetDefault("SmuMeasureVR", 40);
    fake.SetDefault("SmuHoldMeasureVR", 40);
    // No SmuStatusFlag answer is set, so the fake returns 0 and the VF offset is added: 3.0 + 0.05
    // = 3.05, inside 2..4.
    fake.SetDefault("SmuMeasureVF", 3.0);
    fake.SetDefault("SmuHoldMeasureVF", 3.0);
    fake.SetDefault("SmuMeasureIF", 30);
    fake.SetDefault("SmuHoldMeasureIF", 30);
    fake.SetDefault("SmuMeasureIV", 120);
    fake.SetDefault("SmuMeasureDVF", 0.02);
    fake.SetDefault("SmuMeasureTHY", 3.2);
    // Only the CCT result is scripted; other result values stay 0, and 5000 passes CCT's 0..10000.
    fake.ScriptAcquisition({.resultFloats = {{EmissionResult::kCct, 5000.0f}}});
    Begin();

    EXPECT_TRUE(Run(c.routine, 0));

    EXPECT_THAT(fake.calls, ElementsAreArray(c.calls));
    const ChipMeasurement& chip = led.chips[0];
    EXPECT_EQ(Verdicts(chip), c.verdicts);
    // The stop index is 10, the item count, even when items are skipped, so it counts items passed
    // through, not items measured.
    EXPECT_EQ(chip.stopIndex, 10);
    // NoReverse routines do not measure IR, so its value is checked only when measured.
    if (chip.items[0].Measured()) {
        EXPECT_DOUBLE_EQ(chip.items[0].value, 2.0);  // |reading| x 1000
    }
    EXPECT_DOUBLE_EQ(chip.items[3].value, 3.05);  // the reading plus chip 1's VF offset
    // Mixed routines take no acquisition, so the CCT value exists only in the light routines.
    if (chip.items[8].Measured()) {
        EXPECT_DOUBLE_EQ(chip.items[8].value, 5000.0);
    }
}

// Normal reads reverse items first and the acquisition last, while KeepLight acquires first. Mixed
// routines measure VZ (MixedNormal only) but never CCT, and NoReverse ones skip IR, VR and VZ. FOO
// is never measured.
INSTANTIATE_TEST_SUITE_P(
    SixRoutines, ChipRoutineVariantTest,
    ::testing::Values(
        VariantCase{"Normal", ChipRoutine::Normal,
                    Concat({kOneShotIrVr, kOneShotForward, ChipAcquisition(0), kColour}),
                    "PP-PPPPPP-"},
        VariantCase{
            "KeepLight", ChipRoutine::KeepLight,
            Concat({ChipAcquisition(0), kHeldIrVr, kKeepLightOn, kHeldForward, kColour, kOff}),
            "PP-PPPPPP-"},
        VariantCase{"MixedNormal", ChipRoutine::MixedNormal,
                    Concat({kOneShotIrVr, {"SmuMeasureVR(6,0.02,4)"}, kOneShotForward}),
                    "PPPPPPPP--"},
        VariantCase{"MixedKeepLight", ChipRoutine::MixedKeepLight,
                    Concat({kHeldIrVr, kKeepLightOn, kHeldForward, kOff}), "PP-PPPPP--"},
        VariantCase{"NoReverseNormal", ChipRoutine::NoReverseNormal,
                    Concat({ChipAcquisition(0), kOneShotForward, kColour}), "---PPPPPP-"},
        VariantCase{"NoReverseKeepLight", ChipRoutine::NoReverseKeepLight,
                    Concat({ChipAcquisition(0), kKeepLightOn, kHeldForward, kColour, kOff}),
                    "---PPPPPP-"}),
    [](const auto& info) { return std::string(info.param.name); });

// With no items, each routine returns true with stop index 0 and makes no call at all, not even
// the acquisition or the final switch-off.
TEST_F(ChipRoutineTest, ChipWithoutItemsCompletesWithoutTouchingTheInstruments) {
    recipe.chips[1] = ChipWith({});
    Begin();
    for (ChipRoutine routine : {ChipRoutine::Normal, ChipRoutine::KeepLight,
                                ChipRoutine::MixedKeepLight, ChipRoutine::NoReverseNormal}) {
        EXPECT_TRUE(Run(routine, 1));
        EXPECT_EQ(led.chips[1].stopIndex, 0);
    }
    EXPECT_TRUE(fake.calls.empty());
}

// A chip with IR, VR, VF, IV: where a failing item stops the chip and what is switched off.
struct StopCase {
    const char* name;
    ChipRoutine routine;
    double irReading;
    // When set, a failing IR is recorded but the chip goes on to its later items.
    bool irContTest;
    double vrReading;
    double vfReading;
    double ivReading;
    // Expected return of Run: false when the chip stopped early.
    bool completed;
    // Index of the item where the chip stopped, or the item count when it completed.
    int stopIndex;
    std::string verdicts;
    std::vector<std::string> calls;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }

class ChipRoutineStopTest : public RoutineTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ChipRoutineStopTest, StopsOnlyAtAFailureWithoutContTest) {
    const StopCase& c = GetParam();
    recipe.chips[0] = ChipWith({
        {.name = "IR",
         .delayMs = 2,
         .vComp = 5,
         .iComp = 0.1,
         .max = 10,
         .failBin = 3,
         .contTest = c.irContTest},
        {.name = "VR", .delayMs = 3, .vComp = 4, .iComp = 0.01, .max = 100},
        {.name = "VF", .delayMs = 10, .vComp = 5, .iComp = 20, .min = 2, .max = 4},
        {.name = "IV", .delayMs = 6, .vComp = 5, .iComp = 20, .min = 0, .max = 1000},
    });
    // Both the one-shot and the held name get the reading, so it applies whichever call the
    // routine makes.
    for (const char* op : {"SmuMeasureIR", "SmuHoldMeasureIR"})
        fake.SetDefault(op, c.irReading);
    for (const char* op : {"SmuMeasureVR", "SmuHoldMeasureVR"})
        fake.SetDefault(op, c.vrReading);
    for (const char* op : {"SmuMeasureVF", "SmuHoldMeasureVF"})
        fake.SetDefault(op, c.vfReading);
    fake.SetDefault("SmuMeasureIV", c.ivReading);
    // A status flag of 1 keeps the VF offset off, so VF is judged on the raw 3.0.
    fake.SetDefault("SmuStatusFlag", 1);
    Begin();

    EXPECT_EQ(Run(c.routine, 0), c.completed);

    EXPECT_EQ(led.chips[0].stopIndex, c.stopIndex);
    EXPECT_EQ(Verdicts(led.chips[0]), c.verdicts);
    EXPECT_THAT(fake.calls, ElementsAreArray(c.calls));
    if (led.chips[0].items[3].Measured()) {
        EXPECT_GE(led.chips[0].items[3].value, 0.0);  // a negative IV reading counts as 0
    }
}

const std::vector<std::string> kHeldIr = {"SmuSourceOn(3.1,0.1)", "SmuDelay(15000)",
                                          "SmuHoldMeasureIR(2)"};
const std::vector<std::string> kHeldVr = {"SmuSourceOn(3.1,20)", "SmuDelay(15000)",
                                          "SmuHoldMeasureVR(3)"};

// An IR reading of -0.02 becomes 20, above its max of 10. With contTest the chip completes with 4
// and "FPPP"; without it, it stops at 0 after a single call. The held cases end their call lists
// at the failing reading, with no SmuOutputOff.
INSTANTIATE_TEST_SUITE_P(
    FailingItems, ChipRoutineStopTest,
    ::testing::Values(
        StopCase{"IrFailsWithContTest",
                 ChipRoutine::Normal,
                 -0.02,
                 true,
                 40,
                 3.0,
                 120,
                 true,
                 4,
                 "FPPP",
                 {"SmuMeasureIR(5,0.1,2)", "SmuMeasureVR(4,0.01,3)", "SmuMeasureVF(5,20,10)",
                  "SmuStatusFlag()", "SmuMeasureIV(0,2,5,20,6,1)"}},
        StopCase{"IrFailsWithoutContTest",
                 ChipRoutine::Normal,
                 -0.02,
                 false,
                 40,
                 3.0,
                 120,
                 false,
                 0,
                 "F---",
                 {"SmuMeasureIR(5,0.1,2)"}},
        StopCase{"NegativeIvPassesAsZero",
                 ChipRoutine::Normal,
                 0.0,
                 false,
                 40,
                 3.0,
                 -3,
                 true,
                 4,
                 "PPPP",
                 {"SmuMeasureIR(5,0.1,2)", "SmuMeasureVR(4,0.01,3)", "SmuMeasureVF(5,20,10)",
                  "SmuStatusFlag()", "SmuMeasureIV(0,2,5,20,6,1)"}},
        StopCase{"HeldIrStopsWithTheLampOn", ChipRoutine::KeepLight, -0.02, false, 40, 3.0, 120,
                 false, 0, "F---", kHeldIr},
        StopCase{"HeldVrStopsWithoutTheSettlingOff", ChipRoutine::KeepLight, 0.0, false, 200, 3.0,
                 120, false, 1, "PF--", Concat({kHeldIr, kHeldVr})},
        StopCase{"HeldVfStopsWithTheLampOn", ChipRoutine::KeepLight, 0.0, false, 40, 9.0, 120,
                 false, 2, "PPF-",
                 Concat({kHeldIr,
                         kHeldVr,
                         {"SmuOutputOff(1,600)"},
                         kKeepLightOn,
                         {"SmuHoldMeasureVF(10)", "SmuStatusFlag()"}})}),
    [](const auto& info) { return std::string(info.param.name); });

// Chip index 2 with a flag of 1 keeps the raw 3.0, and with 0 it adds 0.09, which differs from the
// 0.05 seen for chip index 0, so the offset belongs to the chip.
TEST_F(ChipRoutineTest, VfOffsetOfTheChipIsAddedOnlyWhenTheUnitAsksForIt) {
    recipe.chips[2] = ChipWith({{.name = "VF", .vComp = 5, .iComp = 20, .min = 2, .max = 4}});
    fake.SetDefault("SmuMeasureVF", 3.0);
    fake.Script("SmuStatusFlag", {1, 0});
    Begin();
    Run(ChipRoutine::Normal, 2);
    EXPECT_DOUBLE_EQ(led.chips[2].items[0].value, 3.0);
    Run(ChipRoutine::Normal, 2);
    EXPECT_DOUBLE_EQ(led.chips[2].items[0].value, 3.09);  // VRoffsetC
}

struct CorrectionCase {
    CalibrationWay way;
    double factor;
    double offset;
    double min;
    double max;
    double reading;
    double value;
    bool passed;
};

// Offset adds calAdd (3 + 0.5 = 3.5), and Multiple multiplies by calMul (3 x 2 = 6). Both
// multiplies first and then adds (3 x 1.02 - 0.05 = 3.01); the other order would give 3.009.
// Values exactly on Min or Max pass.
TEST(JudgeItemTest, CorrectsByCalibrationWayThenChecksLimitsInclusively) {
    // A NaN reading must fail, since no comparison with the limits holds for it.
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const CorrectionCase cases[] = {
        {CalibrationWay::Offset, 2.0, 0.5, 0, 10, 3.0, 3.5, true},
        {CalibrationWay::Multiple, 2.0, 0.5, 0, 10, 3.0, 6.0, true},
        {CalibrationWay::Both, 1.02, -0.05, 0, 10, 3.00, 3.01, true},
        {CalibrationWay::Offset, 1.0, 0.0, 3.01, 4, 3.01, 3.01, true},  // on Min
        {CalibrationWay::Offset, 1.0, 0.0, 2, 3.01, 3.01, 3.01, true},  // on Max
        {CalibrationWay::Offset, 1.0, 0.0, 2, 3.01, 3.0101, 3.0101, false},
        {CalibrationWay::Multiple, 1.0, 0.0, 0, 10, kNaN, kNaN, false},
    };
    for (const CorrectionCase& c : cases) {
        const TestItem item{.name = "VF",
                            .min = c.min,
                            .max = c.max,
                            .calibrationWay = c.way,
                            .calMul = c.factor,
                            .calAdd = c.offset};
        // The result starts with the raw reading; JudgeItem corrects it in place and stores the
        // verdict that Passed reports.
        ItemResult result{.value = c.reading};
        EXPECT_EQ(JudgeItem(item, result), c.passed) << c.reading;
        EXPECT_EQ(result.Passed(), c.passed);
        // NaN is never near anything, so the value check is skipped for it.
        if (!std::isnan(c.value)) {
            EXPECT_NEAR(result.value, c.value, 1e-12) << c.reading;
        }
    }
}

// Mixed light with VfAverage: chip 1's VF item is judged on the mean of its reading and the
// readings through chips 2 and 3, each taken with chip 1's drive and the reached chip's offset.
class VfAverageTest : public RoutineTest {
  protected:
    VfAverageTest() {
        // One offset per chip, so the three readings of the mean are told apart: 0.01, 0.02 and
        // 0.03.
        recipe.VfAverage = 1;
        settings.VRoffsetA = 0.01;
        settings.VRoffsetB = 0.02;
        settings.VRoffsetC = 0.03;
        recipe.chips[0] = ChipWith({{.name = "IF", .vComp = 3, .iComp = 20, .max = 100},
                                    {.name = "VF",
                                     .delayMs = 10,
                                     .vComp = 5,
                                     .iComp = 20,
                                     .min = 3.0,
                                     .max = 3.2,
                                     .failBin = 9}});
        recipe.chips[1] = ChipWith({{.name = "VF",
                                     .delayMs = 11,
                                     .vComp = 6,
                                     .iComp = 21,
                                     .min = 0,
                                     .max = 1}});  // never judged, so never fails
        recipe.chips[2] =
            ChipWith({{.name = "VF", .delayMs = 12, .vComp = 7, .iComp = 22, .min = 0, .max = 1}});
        fake.SetDefault("SmuMeasureIF", 20);
    }
};

TEST_F(VfAverageTest, ChipOneVfIsJudgedOnTheMeanOfThreeReadings) {
    fake.Script("SmuMeasureVF", {3.0, 3.3, 3.1, 3.4, 3.2});
    Begin();
    EXPECT_TRUE(Run(ChipRoutine::MixedNormal, 0));
    EXPECT_EQ(Verdicts(led.chips[0]), "PU");
    EXPECT_TRUE(Run(ChipRoutine::MixedNormal, 1));
    EXPECT_TRUE(Run(ChipRoutine::MixedNormal, 2));

    const std::vector<std::string> expected = {
        "SmuMeasureIF(3,20,0)", "SmuMeasureVF(5,20,10)", "SmuStatusFlag()", "SmuMeasureVF(6,21,11)",
        "SmuStatusFlag()",      "SmuMeasureVF(5,20,10)", "SmuStatusFlag()", "SmuMeasureVF(7,22,12)",
        "SmuStatusFlag()",      "SmuMeasureVF(5,20,10)", "SmuStatusFlag()"};
    EXPECT_THAT(fake.calls, ElementsAreArray(expected));
    EXPECT_NEAR(led.chips[0].items[1].value, (3.01 + 3.12 + 3.23) / 3, 1e-12);
    EXPECT_EQ(Verdicts(led.chips[0]), "PP");
    EXPECT_EQ(Verdicts(led.chips[1]), "U");
    EXPECT_EQ(Verdicts(led.chips[2]), "U");
    // Once the mean is judged, the pending VF average no longer points at an item.
    EXPECT_EQ(led.vfAverage.item, -1);
}

// Every reading is at least 3.5, so the mean is above chip 1's 3.2 maximum whatever offset is
// added. The failure is applied only when chip 3 runs, which moves chip 1's stop index back from 2
// to its VF at 1.
TEST_F(VfAverageTest, FailingMeanStopsChipOneAtItsVfAndFailsChipThree) {
    fake.Script("SmuHoldMeasureVF", {3.5, 3.4, 3.4});  // each chip's own held reading
    fake.Script("SmuMeasureVF", {3.5, 3.5});           // chip 1's drive through chips 2 and 3
    Begin();
    Run(ChipRoutine::MixedKeepLight, 0);
    Run(ChipRoutine::MixedKeepLight, 1);
    EXPECT_EQ(led.chips[0].stopIndex, 2);
    EXPECT_FALSE(Run(ChipRoutine::MixedKeepLight, 2));
    EXPECT_EQ(led.chips[0].stopIndex, 1);
    EXPECT_EQ(Verdicts(led.chips[0]), "PF");
    EXPECT_EQ(led.chips[2].stopIndex, 1);  // chip 3's own list was completed
}

// Chip 2 stops at THY (5 > 1) after its own VF reading of 3.3, before the reading with chip 1's
// drive. The mean therefore uses only chip 1's 3.0 and chip 3's 3.2, with their offsets: (3.01 +
// 3.23) / 2 = 3.12.
TEST_F(VfAverageTest, ChipThatStoppedAddsNoReadingToTheMean) {
    recipe.chips[1].items.push_back({.name = "THY", .vComp = 1, .max = 1});
    fake.SetDefault("SmuMeasureTHY", 5);  // chip 2 stops at its THY
    fake.Script("SmuMeasureVF", {3.0, 3.3, 3.4, 3.2});
    Begin();
    Run(ChipRoutine::MixedNormal, 0);
    EXPECT_FALSE(Run(ChipRoutine::MixedNormal, 1));
    EXPECT_TRUE(Run(ChipRoutine::MixedNormal, 2));
    EXPECT_NEAR(led.chips[0].items[1].value, (3.01 + 3.23) / 2, 1e-12);
    EXPECT_EQ(Verdicts(led.chips[0]), "PP");
}

}  // namespace
}  // namespace led::testing
