// One test cycle: judging through the package routine, the box, the counters, the shown bin
// and the report handed to the displays.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <numeric>

#include "engine/speed_meter.h"
#include "engine/test_cycle.h"
#include "fake_instruments.h"

namespace led::testing {
namespace {

// A box assignment that is not the bin, to tell the two apart.
struct BoxPlusHundred final : BoxAssignment {
    int BoxFor(int bin) override { return bin + 100; }
};

// A one-chip LED with one VF item (FailBin 7); good LEDs go to intFailBin (no bin table).
class TestCycleTest : public ::testing::Test {
  protected:
    TestCycleTest() {
        settings.MachineType = 50;
        recipe.intFailBin = 3;
        recipe.DeadLed = {1, 9, 9, 9};
        recipe.chips[0].items = {
            {.name = "VF", .vComp = 5, .iComp = 20, .min = 2.6, .max = 3.6, .failBin = 7}};
        fake.SetDefault("SmuPolarityCheck", 1.0);  // the LED conducts: not dead
        fake.SetDefault("SmuMeasureVF", 3.0);
    }

    std::shared_ptr<const LedReport> Test() { return cycle.TestLed(boxes); }

    // A report judged as given, recorded without instruments.
    std::shared_ptr<const LedReport> RecordJudged(int bin, bool good,
                                                  LedMeasurement measurement = {}) {
        auto led = std::make_shared<LedReport>();
        led->measurement = std::move(measurement);
        led->judgedBin = bin;
        led->box = bin;
        led->good = good;
        return cycle.Record(led);
    }

    FakeInstruments fake;
    VirtualClock clock;
    Recipe recipe;
    SystemSettings settings;
    BoxPlusHundred boxes;
    TestCycle cycle{fake, fake, clock, recipe, settings};
};

TEST_F(TestCycleTest, AfterAClearOneGoodLedCountsTotalOneGoodOneFailedNone) {
    fake.Script("SmuMeasureVF", {9.0, 9.0});  // two failing LEDs first
    Test();
    Test();
    cycle.ClearTestData();
    EXPECT_EQ(cycle.NextIndex(), 0);

    const auto report = Test();
    EXPECT_TRUE(report->good);
    EXPECT_EQ(report->index, 0);
    EXPECT_EQ(report->counters.tested, 1);
    EXPECT_EQ(report->counters.good, 1);
    EXPECT_EQ(report->counters.Failed(), 0);
    EXPECT_DOUBLE_EQ(report->counters.YieldPercent(), 100.0);
    EXPECT_EQ(report->counters.perBin[3], 1);
    EXPECT_EQ(std::accumulate(report->counters.perBin.begin(), report->counters.perBin.end(), 0),
              1);
    EXPECT_EQ(cycle.NextIndex(), 1);
}

TEST_F(TestCycleTest, JudgesThroughThePackageRoutineAndTakesTheBoxFromTheAssignment) {
    recipe.intFailBin = 60;  // not a bin of a 50-bin machine
    const auto good = Test();
    EXPECT_EQ(good->judgedBin, 60);
    EXPECT_EQ(good->shownBin, 0);
    EXPECT_EQ(good->box, 160);
    EXPECT_EQ(good->measurement.chips[0].items[0].verdict, ItemVerdict::Passed);

    fake.Script("SmuMeasureVF", {2.0});
    const auto failed = Test();
    EXPECT_FALSE(failed->good);
    EXPECT_EQ(failed->judgedBin, 7);
    EXPECT_EQ(failed->shownBin, 7);
    EXPECT_EQ(failed->box, 107);

    fake.Script("SmuPolarityCheck", {0.0});  // no conduction: a dead LED
    const auto dead = Test();
    EXPECT_TRUE(dead->DeadLed());
    EXPECT_FALSE(dead->good);
    EXPECT_EQ(dead->judgedBin, 9);
    EXPECT_EQ(dead->index, 2);
    EXPECT_EQ(dead->counters.tested, 3);
    EXPECT_EQ(dead->counters.good, 1);
    EXPECT_EQ(dead->chipCount, 1);
}

struct BinCase {
    const char* name;
    int judgedBin;
    int shownBin;
    bool counted;  // in the per-bin count of the judged bin
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const BinCase& c, std::ostream* os) { *os << c.name; }

class ShownBinTest : public TestCycleTest, public ::testing::WithParamInterface<BinCase> {};

TEST_P(ShownBinTest, ABinTheMachineDoesNotHaveIsShownAsZeroAndOnlyBinsBelow500AreCounted) {
    const BinCase& c = GetParam();
    const auto report = RecordJudged(c.judgedBin, false);
    EXPECT_EQ(report->shownBin, c.shownBin);
    EXPECT_EQ(report->box, c.judgedBin);
    EXPECT_EQ(report->counters.tested, 1);
    const auto& bins = report->counters.perBin;
    EXPECT_EQ(std::accumulate(bins.begin(), bins.end(), 0), c.counted ? 1 : 0);
    if (c.counted) {
        EXPECT_EQ(bins[static_cast<size_t>(c.judgedBin)], 1);
    }
    EXPECT_EQ(cycle.Counters().InBin(c.judgedBin), c.counted ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Bins, ShownBinTest,
    ::testing::Values(BinCase{"InRange", 49, 49, true}, BinCase{"Zero", 0, 0, true},
                      BinCase{"MachineType", 50, 0, true}, BinCase{"Bin60Of50", 60, 0, true},
                      BinCase{"Last", 499, 0, true}, BinCase{"Bin500", 500, 0, false},
                      BinCase{"Huge", 123456, 0, false}, BinCase{"Negative", -3, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Chip 1's corrected colour goes to the grading view when its XYZ item was measured, unless the
// light was mixed and not every chip completed its list.
TEST_F(TestCycleTest, HandsChipOnesColourToTheGradingViewOnlyWhenItIsTheLedsOwn) {
    recipe.chips[0].items = {{.name = "VF"}, {.name = "XYZ"}};
    LedMeasurement led = LedMeasurement::For(recipe);
    led.chips[0].correctedColour = {0.34, 0.35};
    led.chips[0].items[1].verdict = ItemVerdict::Failed;
    const XyPoint colour{0.34, 0.35};

    EXPECT_EQ(RecordJudged(1, false, led)->gradingPoint, colour);

    recipe.intChip = 4;
    recipe.MixLight = 1;
    led.mixedResults = {true, false, true};
    EXPECT_EQ(RecordJudged(1, false, led)->gradingPoint, std::nullopt);
    led.mixedResults = {true, true, true};
    EXPECT_EQ(RecordJudged(1, false, led)->gradingPoint, colour);
    recipe.intChip = 3;  // an arrangement that never mixes
    led.mixedResults = {false, false, false};
    EXPECT_EQ(RecordJudged(1, false, led)->gradingPoint, colour);

    led.chips[0].items[1].verdict = ItemVerdict::NotMeasured;  // stopped before it, or dead
    EXPECT_EQ(RecordJudged(1, false, led)->gradingPoint, std::nullopt);
}

TEST_F(TestCycleTest, TakesTheTestTimeFromTheClock) {
    // The fake's delays do not pass time: let the clock run during the VF reading.
    struct SlowVf final : FakeInstruments {
        explicit SlowVf(VirtualClock& c) : clock(c) {}
        double SmuMeasureVF(double, double, int) override {
            clock.Advance(12'500);
            return 3.0;
        }
        VirtualClock& clock;
    } slow(clock);
    slow.SetDefault("SmuPolarityCheck", 1.0);
    TestCycle timed(slow, slow, clock, recipe, settings);
    EXPECT_DOUBLE_EQ(timed.TestLed(boxes)->testTimeMs, 12.5);
}

TEST(SpeedMeterTest, ThousandsPerHourFromTheLedsOfEachMinute) {
    SpeedMeter meter;
    EXPECT_EQ(meter.Tick(500), std::nullopt);  // not started: no speed
    meter.Start(0);
    EXPECT_EQ(meter.Tick(50), 3);  // 50 x 60 / 1000 in whole numbers
    EXPECT_EQ(meter.Tick(50), 0);
    EXPECT_EQ(meter.Tick(4050), 240);
    EXPECT_EQ(meter.Tick(10), std::nullopt);  // cleared meanwhile: the speed shown stays
    EXPECT_EQ(meter.Tick(110), 6);            // measured from the count after the clearing
    meter.Start(0);                           // a retest starts again from its clearing
    EXPECT_EQ(meter.Tick(34), 2);
}

}  // namespace
}  // namespace led::testing
