#pragma once

#include <memory>
#include <vector>

#include "common/clock.h"
#include "engine/box_assignment.h"
#include "engine/chip_darks.h"
#include "engine/led_report.h"
#include "engine/package_tester.h"
#include "engine/recipe.h"
#include "engine/test_counters.h"
#include "grading/selected_columns.h"
#include "handler/drop_entry.h"
#include "instruments/smu_library.h"
#include "instruments/spectrometer_library.h"
#include "setup/system_settings.h"

namespace led {

// One LED from its start to its bin, and the test data that the LEDs add up to (the counters
// and the LED index). The recipe and the settings are the station's own: they must not change
// while a run is active. One thread at a time uses a cycle (the runner sees to that).
class TestCycle {
  public:
    TestCycle(SmuLibrary& smu, SpectrometerLibrary& spectrometer, const Clock& clock,
              const Recipe& recipe, const SystemSettings& settings);
    ~TestCycle();
    TestCycle(const TestCycle&) = delete;
    TestCycle& operator=(const TestCycle&) = delete;

    // The start of any run: links the bin table to the recipe's items as they now stand.
    void BeginRun();

    // The cycle's steps up to the box: start time, the package routine of the recipe's chip
    // arrangement, the judgement and the box the assignment gives for the judged bin; the test
    // time is taken right after judging. Nothing is counted yet. The handler's steps of an
    // automatic test come between this and Record().
    std::shared_ptr<LedReport> MeasureAndJudge(BoxAssignment& boxes);
    // Counts the LED, numbers it and completes its report: the shown bin, the point for the
    // chromaticity grading view and the counters after it.
    std::shared_ptr<const LedReport> Record(std::shared_ptr<LedReport> led);
    // Both, for manual and continuous tests.
    std::shared_ptr<const LedReport> TestLed(BoxAssignment& boxes) {
        return Record(MeasureAndJudge(boxes));
    }

    // The handler called an earlier LED's drop back: it leaves its bin's count, the total and,
    // if it was good, the good count. Its row and index stay.
    void TakeBack(const DropEntry& drop);

    // "清空测试数据": counters to 0 and the LED index back to 0.
    void ClearTestData();
    // A new standard file empties the result list: the next LED is its row 1 again.
    void ResetLedIndex() { nextIndex_ = 0; }
    // "扣除背景光": stores the dark spectrum of each chip in use into `darks`.
    void StoreDark(ChipDarks& darks);

    const TestCounters& Counters() const { return counters_; }
    const SystemSettings& Settings() const { return settings_; }
    int NextIndex() const { return nextIndex_; }

  private:
    SmuLibrary& smu_;
    SpectrometerLibrary& spectrometer_;
    const Clock& clock_;
    const Recipe& recipe_;
    const SystemSettings& settings_;
    std::vector<SelectedColumn> selected_;
    std::unique_ptr<PackageTester> tester_;  // made at the start of a run
    TestCounters counters_;
    int nextIndex_ = 0;
};

}  // namespace led
