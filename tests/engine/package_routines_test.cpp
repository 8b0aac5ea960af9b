/*
 * Checks how PackageTester wires a multi-chip LED. For each arrangement (intChip) and drawing
 * (intChipType), it probes which way the LED lies, then switches pin group, channel and polarity
 * relays to reach each chip in turn. Tests state the expected calls in a compact notation that
 * Expand turns into full call strings. RelayAndProbeCalls strips a recorded sequence down to those
 * relay and probe calls. Further tests cover the colour probe's spectrum, invalid drawings, the
 * dead-LED check, the conduction window, the mixed-light routine of three-chip arrangements and
 * SelectChip.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "compact_calls.h"
#include "engine/judge_led.h"
#include "engine/package_tester.h"
#include "routine_test_support.h"

namespace led::testing {
namespace {

using ::testing::ElementsAreArray;

// Compact call lists: G1 group, C3 channel, P0 polarity, IF conduction probe with chip 1's POL
// drive, SEP colour probe, FLAG status flag, T2 the THY reading that tests chip 2.
std::vector<std::string> Expand(const std::string& compact) {
    // The named tokens expand to fixed calls. IF drives 2.5 V and 10 mA with a 3 ms delay, and T1
    // to T3 pass the THY item's vComp, which the fixture sets to the chip number.
    return ExpandCalls(compact, {{"IF", "SmuMeasureIF(2.5,10,3)"},
                                 {"SEP", "GetSeparationWavelength(1,0)"},
                                 {"FLAG", "SmuStatusFlag()"},
                                 {"T1", "SmuMeasureTHY(1,0)"},
                                 {"T2", "SmuMeasureTHY(2,0)"},
                                 {"T3", "SmuMeasureTHY(3,0)"}});
}

// The relay, probe and chip-marking calls, in order.
std::vector<std::string> RelayAndProbeCalls(const std::vector<std::string>& calls) {
    // Keeps a call only when the name before its parenthesis is listed, so sources, delays and
    // acquisitions drop out.
    static const char* const kKept[] = {
        "SmuSelectPinGroup",       "SmuSelectChannel", "SmuSetPolarity", "SmuMeasureIF",
        "GetSeparationWavelength", "SmuStatusFlag",    "SmuMeasureTHY"};
    std::vector<std::string> kept;
    for (const std::string& call : calls) {
        const std::string op = call.substr(0, call.find('('));
        if (std::find(std::begin(kKept), std::end(kKept), op) != std::end(kKept)) {
            kept.push_back(call);
        }
    }
    return kept;
}

class PackageTest : public ::testing::Test {
  protected:
    PackageTest() {
        // Acquisitions then average 4 samples, as the mixed-light call list shows.
        recipe.intSampleAverage = 4;
        // The colour probe answers 480 or 620, one on each side of this wavelength.
        recipe.intMiddleWave1 = 500;
        for (int chip = 0; chip < 3; ++chip) {
            // A THY item whose VComp names the chip, so the calls show which chip is tested.
            recipe.chips[chip] = ChipWith({{.name = "THY", .vComp = chip + 1.0, .max = 1}});
        }
    }

    // The LED lies one way (first) or the other: every probe answers accordingly.
    void Orientation(bool first) {
        // 10 lies within the 1 mA window around the 10 mA drive, so the chip conducts; 0 does not.
        fake.SetDefault("SmuMeasureIF", first ? 10.0 : 0.0);
        fake.SetDefault("GetSeparationWavelength", first ? 480.0 : 620.0);
        fake.SetDefault("SmuStatusFlag", first ? 1.0 : 0.0);
    }

    FakeInstruments fake;
    Recipe recipe;
    SystemSettings settings;
    // Declared after fake, recipe and settings, so those are constructed before the tester that
    // refers to them; fake serves as both libraries.
    PackageTester tester{fake, fake, recipe, settings};
};

struct WiringCase {
    int arrangement;
    int drawing;
    bool first;
    const char* calls;
};

void PrintTo(const WiringCase& c, std::ostream* os) {
    *os << "arrangement " << c.arrangement << ", drawing " << c.drawing
        << (c.first ? ", first way" : ", second way");
}

class PackageWiringTest : public PackageTest, public ::testing::WithParamInterface<WiringCase> {};

// Each case lists the relay and probe calls for one drawing and one orientation. The THY readings
// T1 to T3 show which chip is measured after each relay change, and every chip in use must pass.
TEST_P(PackageWiringTest, FindsTheOrientationAndReachesEachChipInTurn) {
    const WiringCase& c = GetParam();
    recipe.intChip = c.arrangement;
    recipe.intChipType = c.drawing;
    Orientation(c.first);

    const LedMeasurement led = tester.TestLed();

    EXPECT_THAT(RelayAndProbeCalls(fake.calls), ElementsAreArray(Expand(c.calls)));
    EXPECT_TRUE(led.measurable);
    for (int chip = 0; chip < recipe.ChipsInUse(); ++chip)
        EXPECT_EQ(Verdicts(led.chips[chip]), "P");
}

// Arrangement 0 needs no probe, and arrangements 1 and 3 probe colour (SEP). Arrangement 2 probes
// colour or conduction (IF), depending on the drawing. Arrangement 4 probes conduction and
// arrangement 5 reads the status flag. The second way swaps the chips' relays: in drawing 2, for
// example, chip 1 moves from channel 1 to channel 3.
INSTANTIATE_TEST_SUITE_P(
    DrawingsBothWays, PackageWiringTest,
    ::testing::Values(WiringCase{0, 0, true, "G0 C1 T1"}, WiringCase{0, 10, true, "G0 C1 T1"},
                      WiringCase{1, 1, true, "G0 C1 P1 SEP P1 T1 P0 T2"},
                      WiringCase{1, 1, false, "G0 C1 P1 SEP P0 T1 P1 T2"},
                      WiringCase{1, 11, true, "G0 C1 P1 SEP P1 T1 P0 T2"},
                      WiringCase{1, 11, false, "G0 C1 P1 SEP P0 T1 P1 T2"},
                      WiringCase{2, 2, true, "G1 P1 C1 SEP C1 T1 C3 T2"},
                      WiringCase{2, 2, false, "G1 P1 C1 SEP C3 T1 C1 T2"},
                      WiringCase{2, 4, true, "G1 P0 C1 SEP C1 T1 C3 T2"},
                      WiringCase{2, 4, false, "G1 P0 C1 SEP C3 T1 C1 T2"},
                      WiringCase{2, 3, true, "P1 G0 C1 IF G0 C1 T1 C2 T2"},
                      WiringCase{2, 3, false, "P1 G0 C1 IF G2 C3 T1 C2 T2"},
                      WiringCase{2, 5, true, "P0 G0 C1 IF G0 C1 T1 C2 T2"},
                      WiringCase{2, 5, false, "P0 G0 C1 IF G3 C3 T1 C2 T2"},
                      WiringCase{3, 12, true, "G1 C3 P1 SEP G1 C3 P1 T1 G2 C1 P0 T2"},
                      WiringCase{3, 12, false, "G1 C3 P1 SEP G2 C1 P0 T1 G1 C3 P1 T2"},
                      WiringCase{4, 6, true, "G1 C1 P1 IF G1 C3 T1 C1 T2 C2 T3"},
                      WiringCase{4, 6, false, "G1 C1 P1 IF G2 C1 T1 C3 T2 C2 T3"},
                      WiringCase{4, 8, true, "G1 C1 P0 IF G1 C3 T1 C1 T2 C2 T3"},
                      WiringCase{4, 8, false, "G1 C1 P0 IF G2 C1 T1 C3 T2 C2 T3"},
                      WiringCase{4, 7, true, "G0 C1 P1 IF G0 C1 T1 C2 T2 C3 T3"},
                      WiringCase{4, 7, false, "G0 C1 P1 IF G3 C3 T1 C2 T2 C1 T3"},
                      WiringCase{4, 9, true, "G0 C1 P0 IF G0 C1 T1 C2 T2 C3 T3"},
                      WiringCase{4, 9, false, "G0 C1 P0 IF G3 C3 T1 C2 T2 C1 T3"},
                      WiringCase{4, 13, true, "G1 C1 P1 IF G1 C1 T1 C2 T2 C3 T3"},
                      WiringCase{4, 13, false, "G1 C1 P1 IF G3 C1 T1 C2 T2 C3 T3"},
                      WiringCase{4, 14, true, "G0 C1 P1 IF G0 C1 T1 C2 T2 C3 T3"},
                      WiringCase{4, 14, false, "G0 C1 P1 IF G2 C1 T1 C2 T2 C3 T3"},
                      WiringCase{4, 15, true, "G1 C1 P0 IF G1 C1 T1 C2 T2 C3 T3"},
                      WiringCase{4, 15, false, "G1 C1 P0 IF G3 C1 T1 C2 T2 C3 T3"},
                      WiringCase{4, 16, true, "G0 C1 P0 IF G0 C1 T1 C2 T2 C3 T3"},
                      WiringCase{4, 16, false, "G0 C1 P0 IF G2 C1 T1 C2 T2 C3 T3"},
                      WiringCase{5, 17, true, "G0 C1 FLAG C1 T1 C2 T2 C3 T3"},
                      WiringCase{5, 17, false, "G0 C1 FLAG C3 T1 C2 T2 C1 T3"}),
    [](const auto& info) {
        // Names each case, such as Arrangement2Drawing3Reversed for the second way.
        return "Arrangement" + std::to_string(info.param.arrangement) + "Drawing" +
               std::to_string(info.param.drawing) + (info.param.first ? "" : "Reversed");
    });

TEST_F(PackageTest, ColourProbeTakesChipOnesSpectrumThatTheChipDoesNotReuse) {
    recipe.intChip = 1;
    recipe.intChipType = 1;
    recipe.chips[0] = ChipWith({{.name = "PWL", .max = 1000}});
    recipe.chips[1] = ChipWith({{.name = "PWL", .max = 1000}});
    Orientation(false);

    tester.TestLed();

    // The probe acquires chip 1's spectrum under P1. After SEP, chip 1 is switched to P0 and
    // acquires again instead of reusing the probe's spectrum. Chip 2 follows under P1.
    EXPECT_THAT(fake.calls,
                ElementsAreArray(Concat({Expand("G0 C1 P1"), ChipAcquisition(0), Expand("SEP P0"),
                                         ChipAcquisition(0), Expand("P1"), ChipAcquisition(1)})));
}

TEST_F(PackageTest, DrawingTheArrangementDoesNotServeTestsNothingAndFails) {
    // Each pair is either a drawing that does not belong to its arrangement or an arrangement
    // outside 0 to 5.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 0}, {2, 6}, {4, 12}, {4, 17}, {6, 0}, {-1, 0}};
    recipe.intFailBin = 44;
    for (const auto& [arrangement, drawing] : cases) {
        recipe.intChip = arrangement;
        recipe.intChipType = drawing;
        const LedMeasurement led = tester.TestLed();
        EXPECT_FALSE(led.measurable) << arrangement << " " << drawing;
        // With the LED unmeasurable, judging with no columns gives the fail bin and not good.
        const LedJudgement judgement = JudgeLed(recipe, {}, led);
        EXPECT_EQ(judgement.bin, 44);
        EXPECT_FALSE(judgement.good);
    }
    // No instrument call is made for any of these cases.
    EXPECT_TRUE(fake.calls.empty());
}

struct DeadLedCase {
    int checkOn;
    double polarityCheck;
    bool dead;
    std::vector<std::string> calls;
};

TEST_F(PackageTest, DeadLedCheckKeepsANonConductingChipFromBeingTested) {
    // The leading DeadLed value turns the check on. A polarity-check reading of 0 marks the LED
    // dead and stops before any THY measurement, while 0.001 lets it go on. With the check off, no
    // polarity check is made.
    const DeadLedCase cases[] = {
        {1,
         0.0,
         true,
         {"SmuSelectPinGroup(0)", "SmuSelectChannel(1)", "SmuPolarityCheck(2.5,10,3)"}},
        {1,
         0.001,
         false,
         {"SmuSelectPinGroup(0)", "SmuSelectChannel(1)", "SmuPolarityCheck(2.5,10,3)",
          "SmuMeasureTHY(1,0)"}},
        {0, 0.0, false, {"SmuSelectPinGroup(0)", "SmuSelectChannel(1)", "SmuMeasureTHY(1,0)"}},
    };
    for (const DeadLedCase& c : cases) {
        fake.calls.clear();
        recipe.DeadLed = {c.checkOn, 33, 34, 35};
        fake.SetDefault("SmuPolarityCheck", c.polarityCheck);
        const LedMeasurement led = tester.TestLed();
        EXPECT_EQ(led.deadLed, c.dead);
        EXPECT_THAT(fake.calls, ElementsAreArray(c.calls));
        if (c.dead) {
            // A dead LED gets chip 1's dead bin 33.
            EXPECT_EQ(JudgeLed(recipe, {}, led).bin, 33);
        }
    }
}

TEST_F(PackageTest, ChipConductsOnlyStrictlyWithinOneMilliampOfThePolCurrent) {
    recipe.intChip = 2;
    recipe.intChipType = 3;
    // Readings 9 and 11 are exactly 1 mA from the 10 mA drive and count as not conducting, so the
    // second way's group 2 is chosen. Readings 9.001 and 10.999 conduct and keep group 0.
    const std::pair<double, const char*> cases[] = {
        {9.0, "G2"}, {9.001, "G0"}, {10.999, "G0"}, {11.0, "G2"}};
    for (const auto& [reading, group] : cases) {
        fake.calls.clear();
        fake.SetDefault("SmuMeasureIF", reading);
        tester.TestLed();
        // Entry 4 is the first group selection after the P1 G0 C1 IF probe.
        EXPECT_EQ(RelayAndProbeCalls(fake.calls)[4], Expand(group)[0]) << reading;
    }
}

TEST_F(PackageTest, ArrangementsOfOneOrTwoChipsTestWithoutMixedLight) {
    recipe.MixLight = 1;
    recipe.intChip = 2;
    recipe.intChipType = 3;
    recipe.chips[0] = ChipWith({{.name = "VZ", .max = 100}, {.name = "PWL", .max = 1000}});
    Orientation(true);
    const LedMeasurement led = tester.TestLed();
    EXPECT_EQ(Verdicts(led.chips[0]), "-P");  // the normal routine: VZ passed over, own spectrum
    EXPECT_TRUE(led.chips[0].spectrumTaken);
    // Arrangement 2 has two chips, so MixLight is ignored and three channels are never set.
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "SmuSetChannelCount(3)"), 0);
}

// Chip 1: IV and PWL; chips 2 and 3 a THY item each (chip 2's may fail).
class MixedLightTest : public PackageTest {
  protected:
    // IV answers 50 to chip 1's own reading and 70 to the mixed one. The THY items of chips 2 and
    // 3 come from the PackageTest fixture, and chip 1 has none.
    MixedLightTest() {
        recipe.MixLight = 1;
        recipe.chips[0] =
            ChipWith({{.name = "IV", .delayMs = 6, .vComp = 5, .iComp = 20, .max = 1000},
                      {.name = "PWL", .max = 1000}});
        recipe.chips[0].IntegrationTime = 100;  // passed to the mixed acquisition as it is
        // The KeepLight voltage and current of chips 2 and 3 drive aux channels 2 and 3 while chip
        // 1 is lit.
        recipe.chips[1].KeepLightVoltage = 3.2;
        recipe.chips[1].KeepLightCurrent = 21;
        recipe.chips[2].KeepLightVoltage = 3.3;
        recipe.chips[2].KeepLightCurrent = 22;
        fake.Script("SmuMeasureIV", {50, 70});
        fake.ScriptAcquisition({.resultFloats = {{EmissionResult::kPeakWl, 530.0f}}});
        Orientation(true);
    }

    bool MixedLightRan() const {
        // Exactly one call that sets three channels marks one mixed-light run.
        return std::count(fake.calls.begin(), fake.calls.end(), "SmuSetChannelCount(3)") == 1;
    }
};

TEST_F(MixedLightTest, ThreeChipsLitTogetherGiveChipOnesOpticalItemsAndIv) {
    recipe.intChip = 4;
    recipe.intChipType = 13;
    const LedMeasurement led = tester.TestLed();

    // Starts one call before the three-channel setting, at the main source call; the setting must
    // be present for this to stay in range.
    const auto start = std::find(fake.calls.begin(), fake.calls.end(), "SmuSetChannelCount(3)") - 1;
    const std::vector<std::string> lampOff = {"SmuSourceAux(0,0,2)", "SmuSourceAux(0,0,3)",
                                              "SmuOutputOff(1,0)", "SmuDelay(0)"};
    // All three chips are lit, the spectrum is taken with chip 1's 100 ms and 4 averages, and the
    // lamps go off. Then the mixed drive is set, IV is measured, and the lamps go off again.
    EXPECT_THAT(
        std::vector<std::string>(start, fake.calls.end()),
        ElementsAreArray(Concat(
            {{"SmuSourceOn(3.1,20)", "SmuSetChannelCount(3)", "SmuSourceAux(3.2,21,2)",
              "SmuSourceAux(3.3,22,3)", "SmuDelay(15000)", "Emission_GetData_3LED(0,100,4,3)"},
             lampOff,
             {"SmuSetMixDrive(3.2,3.3,21,22)", "SmuMeasureIV(1,2,3.1,20,15,1)"},
             lampOff})));
    EXPECT_EQ(led.chips[0].items[0].value, 70.0);  // the mixed reading replaces the chip's own
    EXPECT_EQ(led.chips[0].items[1].value, 530.0);
    EXPECT_EQ(Verdicts(led.chips[0]), "PP");
    EXPECT_EQ(led.chips[0].stopIndex, 2);
}

struct MixedCase {
    int arrangement;
    int drawing;
    int testWay;
    bool chip2Passes;
    bool mixedLight;
};

TEST_F(MixedLightTest, FollowsTheChipsAlwaysInArrangement4AndOnlyAfterThreePassesIn5) {
    // THY reads 0 by default, within max 1. Scripting 5 fails the first THY reading, which is chip
    // 2's since chip 1 has none. Arrangement 4 runs mixed light regardless, and arrangement 5 only
    // when chip 2 has passed, under both test ways. mixedResults holds each chip's outcome either
    // way.
    const MixedCase cases[] = {
        {4, 13, 0, false, true}, {5, 17, 0, false, false}, {5, 17, 0, true, true},
        {5, 17, 1, true, true},  {5, 17, 1, false, false},
    };
    for (const MixedCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.arrangement << " way " << c.testWay << " chip 2 " << c.chip2Passes);
        fake.calls.clear();
        recipe.intChip = c.arrangement;
        recipe.intChipType = c.drawing;
        recipe.TestWay = c.testWay;
        fake.SetDefault("SmuMeasureTHY", 0);
        if (!c.chip2Passes)
            fake.Script("SmuMeasureTHY", {5});
        fake.ScriptAcquisition({});
        const LedMeasurement led = tester.TestLed();
        EXPECT_EQ(MixedLightRan(), c.mixedLight);
        EXPECT_EQ(led.mixedResults[1], c.chip2Passes);
        EXPECT_TRUE(led.mixedResults[0]);
        EXPECT_TRUE(led.mixedResults[2]);
    }
}

struct SelectCase {
    int drawing;
    int chip;
    bool first;
    bool selected;
    const char* calls;
};

TEST_F(PackageTest, SelectChipSwitchesTheRelaysTheTestWouldUseForThatChip) {
    // A chip index beyond the drawing's chips returns false with no calls. Otherwise the drawing's
    // orientation probe runs, then the relays that reach that chip. Drawing 17 ends on group 0,
    // channel 1 for chips 1 and 3 alike, either way.
    const SelectCase cases[] = {
        {0, 0, true, true, "G0 C1"},
        {10, 0, true, true, "G0 C1"},
        {18, 0, true, true, "G0 C1"},
        {0, 1, true, false, ""},
        {2, 2, true, false, ""},
        {1, 1, true, true, "G0 C1 P1 SEP G0 C1 P0"},
        {4, 0, false, true, "G1 P0 C1 SEP G1 C3 P0"},
        {3, 0, false, true, "P1 G0 C1 IF G2 C3 P1"},
        {5, 0, false, true, "P0 G0 C1 IF G3 C3 P0"},  // the group the test itself uses
        {5, 1, true, true, "P0 G0 C1 IF G0 C2 P0"},
        {12, 1, true, true, "G1 C3 P1 SEP G2 C1 P0"},
        {6, 2, true, true, "G1 C1 P1 IF G1 C2 P1"},
        {7, 2, false, true, "G0 C1 P1 IF G3 C1 P1"},
        {17, 0, true, true, "G0 C1 FLAG G0 C1"},
        {17, 2, false, true, "G0 C1 FLAG G0 C1"},
    };
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "drawing " << c.drawing << " chip " << c.chip);
        fake.calls.clear();
        Orientation(c.first);
        EXPECT_EQ(tester.SelectChip(c.drawing, c.chip), c.selected);
        EXPECT_THAT(RelayAndProbeCalls(fake.calls), ElementsAreArray(Expand(c.calls)));
        // SelectChip only switches relays and probes; it never takes a THY measurement.
        const bool measured = std::any_of(fake.calls.begin(), fake.calls.end(), [](const auto& s) {
            return s.starts_with("SmuMeasureTHY");
        });
        EXPECT_FALSE(measured);
    }
}

}  // namespace
}  // namespace led::testing
