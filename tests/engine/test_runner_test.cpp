// The test commands on the virtual fixture: single, continuous and retest runs on a worker
// thread, stopping after the LED in hand, and the commands refused while a run is active.
// These tests run under ThreadSanitizer too (label "threads").
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "common/notifier.h"
#include "engine/station.h"
#include "engine/test_runner.h"
#include "instruments/sim/virtual_fixture.h"
#include "setup/default_station.h"
#include "support/recording_listener.h"

namespace led::testing {
namespace {

// Counts the LEDs it presents, then lets the fixture present them.
struct CountingFeeder final : PartFeeder {
    explicit CountingFeeder(PartFeeder& inner) : inner(inner) {}
    void PresentNextLed() override {
        ++presented;
        inner.PresentNextLed();
    }
    PartFeeder& inner;
    std::atomic<int> presented{0};
};

Instruments FastVirtualInstruments() {
    return MakeInstruments({.lot = "white", .seed = 11});
}

class TestRunnerTest : public ::testing::Test {
  protected:
    TestRunnerTest() {
        station.settings = DefaultSystemSettings();
        station.spectrometerSettings = DefaultSpectrometerSettings();
        station.recipe = DefaultRecipe(station.settings.MachineType);
        station.Spectrometer().Configure(station.MakeSpectrometerSetup());
    }
    // A test that failed while the worker was held must not leave the runner waiting for it.
    void TearDown() override { listener.Release(); }

    // Every report is whole: numbered in order, its counters one LED further than the last.
    void ExpectConsecutive(const std::vector<std::shared_ptr<const LedReport>>& reports,
                           int first_index) {
        for (size_t i = 0; i < reports.size(); ++i) {
            EXPECT_EQ(reports[i]->index, first_index + static_cast<int>(i));
            EXPECT_EQ(reports[i]->counters.tested, first_index + static_cast<int>(i) + 1);
        }
    }

    // No chip is lit: the unit was not left in the middle of a measurement.
    bool LedDark() {
        const auto amps = station.Devices().fixture->ChipAmps();
        return amps[0] == 0.0 && amps[1] == 0.0 && amps[2] == 0.0;
    }

    RecordingNotifier notifier;
    Station station{"", FastVirtualInstruments(), notifier};
    CountingFeeder feeder{*station.Feeder()};
    RecordingListener listener;
    TestRunner runner{station.cycle, station.Smu(), &feeder, listener};
};

TEST_F(TestRunnerTest, SingleTestRunsOnTheCallersThreadWithTheNextLed) {
    ASSERT_TRUE(runner.RunSingle());
    EXPECT_FALSE(runner.Running());
    ASSERT_TRUE(runner.RunSingle());
    const auto reports = listener.Reports();
    ASSERT_EQ(reports.size(), 2u);
    ExpectConsecutive(reports, 0);
    EXPECT_EQ(listener.Finished(), 2);
    EXPECT_EQ(feeder.presented, 2);
    EXPECT_NE(reports[0]->measurement.chips[0].items[1].value,
              reports[1]->measurement.chips[0].items[1].value);  // two LEDs, two VFs
    EXPECT_GT(reports[0]->testTimeMs, 0.0);
}

TEST_F(TestRunnerTest, ContinuousRunTestsTheCountPausingBetweenLeds) {
    const int64_t start = station.StationClock().NowMicros();
    ASSERT_TRUE(runner.StartContinuous(5));
    runner.Wait();
    EXPECT_FALSE(runner.Running());
    const auto reports = listener.Reports();
    ASSERT_EQ(reports.size(), 5u);
    ExpectConsecutive(reports, 0);
    EXPECT_EQ(listener.Finished(), 1);
    EXPECT_EQ(feeder.presented, 5);
    double tested_ms = 0.0;
    for (const auto& report : reports)
        tested_ms += report->testTimeMs;
    const double elapsed_ms = (station.StationClock().NowMicros() - start) / 1000.0;
    EXPECT_GE(elapsed_ms, tested_ms + 4 * 200.0);  // four pauses, none after the last LED
    EXPECT_LT(elapsed_ms, tested_ms + 5 * 200.0);
    EXPECT_EQ(station.cycle.Counters().Tested(), 5);
}

TEST_F(TestRunnerTest, StopEndsTheRunAfterTheLedInHand) {
    listener.HoldAt(3);  // the worker waits inside the third LED's report
    ASSERT_TRUE(runner.StartContinuous());
    ASSERT_TRUE(listener.AwaitReports(3));
    EXPECT_TRUE(runner.Running());
    runner.Stop();
    listener.Release();
    runner.Wait();
    EXPECT_FALSE(runner.Running());
    EXPECT_EQ(listener.Reports().size(), 3u);
    EXPECT_EQ(station.cycle.Counters().Tested(), 3);
    EXPECT_EQ(listener.Finished(), 1);
    EXPECT_TRUE(LedDark());
}

TEST_F(TestRunnerTest, StopAtAnyMomentLeavesEveryTestedLedCountedAndReported) {
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(runner.StartContinuous());
        ASSERT_TRUE(listener.AwaitReports(listener.Reports().size() + 2));
        runner.Stop();
        runner.Wait();
        const auto reports = listener.Reports();
        ExpectConsecutive(reports, 0);  // the restarts go on counting: nothing was cleared
        EXPECT_EQ(station.cycle.Counters().Tested(), static_cast<int>(reports.size()));
        EXPECT_EQ(reports.back()->counters.tested, static_cast<int>(reports.size()));
        EXPECT_TRUE(LedDark());
    }
    EXPECT_EQ(listener.Finished(), 3);
}

TEST_F(TestRunnerTest, RetestClearsTheDataFirst) {
    ASSERT_TRUE(runner.StartContinuous(4));
    runner.Wait();
    ASSERT_TRUE(runner.StartRetest(2));
    runner.Wait();
    const auto reports = listener.Reports();
    ASSERT_EQ(reports.size(), 6u);
    EXPECT_EQ(reports[3]->counters.tested, 4);
    EXPECT_EQ(reports[4]->index, 0);
    EXPECT_EQ(reports[4]->counters.tested, 1);
    EXPECT_EQ(reports[5]->counters.tested, 2);
    EXPECT_EQ(station.cycle.Counters().Tested(), 2);
}

TEST_F(TestRunnerTest, CommandsAreRefusedWhileARunIsActive) {
    listener.HoldAt(1);
    ASSERT_TRUE(runner.StartContinuous());
    ASSERT_TRUE(listener.AwaitReports(1));
    ChipDarks darks;
    EXPECT_FALSE(runner.RunSingle());
    EXPECT_FALSE(runner.StartContinuous());
    EXPECT_FALSE(runner.StartRetest());
    EXPECT_FALSE(runner.ClearTestData());
    EXPECT_FALSE(runner.StoreDark(darks));
    EXPECT_TRUE(darks[0].empty());
    runner.Stop();
    listener.Release();
    runner.Wait();
    EXPECT_EQ(station.cycle.Counters().Tested(), 1);

    EXPECT_TRUE(runner.ClearTestData());
    EXPECT_EQ(station.cycle.Counters().Tested(), 0);
    EXPECT_EQ(station.cycle.NextIndex(), 0);
}

TEST_F(TestRunnerTest, StoreDarkTakesTheDarkOfEachChipInUse) {
    ChipDarks darks;
    ASSERT_TRUE(runner.StoreDark(darks));  // the default recipe tests one chip
    EXPECT_EQ(darks[0].size(), static_cast<size_t>(station.spectrometerSettings.Pixels));
    EXPECT_TRUE(darks[1].empty());
    EXPECT_TRUE(darks[2].empty());

    station.recipe.intChip = 4;
    ASSERT_TRUE(runner.StoreDark(darks));
    for (const auto& dark : darks)
        EXPECT_EQ(dark.size(), static_cast<size_t>(station.spectrometerSettings.Pixels));
}

TEST_F(TestRunnerTest, DestroyingTheRunnerStopsItsWorker) {
    {
        TestRunner other{station.cycle, station.Smu(), nullptr, listener};
        ASSERT_TRUE(other.StartContinuous());
        ASSERT_TRUE(listener.AwaitReports(1));
    }
    EXPECT_EQ(listener.Finished(), 1);
    EXPECT_EQ(station.cycle.Counters().Tested(), static_cast<int>(listener.Reports().size()));
}

}  // namespace
}  // namespace led::testing
