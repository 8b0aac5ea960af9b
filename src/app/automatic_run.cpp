/*
 * Records what a headless automatic run needs beyond the result book, and measures how late the
 * box codes reached the handler. AutomaticRunLog passes every report on to the listener it wraps,
 * keeping each LED's test time and the time of the last report, and collects closed boxes from
 * another thread. The mutex guards the lists and the time, and the two counters are atomic.
 * MeasureCodeTiming pairs the handler's record with the test times by index and sums up the
 * lateness.
 */
#include "app/automatic_run.h"

#include <algorithm>

namespace led::app {
namespace {

// Takes the list by value because it sorts it; an empty list gives an all-zero spread.
CodeTiming::Spread SpreadOf(std::vector<double> values) {
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    // Median at size/2 and 99th percentile at size*99/100: with 10 values these are indices 5 and
    // 9, so for small runs the p99 equals the worst.
    return {values[values.size() / 2], values[values.size() * 99 / 100], values.back()};
}

}  // namespace

void AutomaticRunLog::OnLedTested(std::shared_ptr<const LedReport> report) {
    {
        std::lock_guard lock(mutex_);
        testTimesMs_.push_back(report->testTimeMs);
        lastReportAt_ = std::chrono::steady_clock::now();
    }
    if (report->undoneDrop)
        undone_.fetch_add(1, std::memory_order_relaxed);
    // The LED count goes up only after the wrapped listener has handled the report; the release
    // pairs with the acquire in Leds(), so a reader that sees the count also sees what was done
    // before it.
    inner_.OnLedTested(std::move(report));
    leds_.fetch_add(1, std::memory_order_release);
}

void AutomaticRunLog::OnBoxClosed(const ClosedBox& box) {
    std::lock_guard lock(mutex_);
    closed_.push_back(box);
}

std::chrono::steady_clock::time_point AutomaticRunLog::LastReportAt() const {
    std::lock_guard lock(mutex_);
    return lastReportAt_;
}

std::vector<double> AutomaticRunLog::TestTimesMs() const {
    std::lock_guard lock(mutex_);
    return testTimesMs_;
}

int AutomaticRunLog::ClosedBoxes() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(closed_.size());
}

std::vector<ClosedBox> AutomaticRunLog::TakeNewClosedBoxes() {
    std::lock_guard lock(mutex_);
    // Everything from taken_ on is new; moving taken_ to the end means each closed box is returned
    // by exactly one call.
    std::vector<ClosedBox> fresh(closed_.begin() + static_cast<std::ptrdiff_t>(taken_),
                                 closed_.end());
    taken_ = closed_.size();
    return fresh;
}

CodeTiming MeasureCodeTiming(const std::vector<HandledLed>& leds,
                             const std::vector<double>& testTimesMs, int minTestMs) {
    CodeTiming timing;
    // Only the LEDs present in both lists are paired, index by index.
    timing.leds = static_cast<int>(std::min(leds.size(), testTimesMs.size()));
    std::vector<double> lateness;
    std::vector<double> heldBack;
    for (int i = 0; i < timing.leds; ++i) {
        const double codeMs = static_cast<double>(leds[i].codeDelayMicros) / 1000.0;
        if (codeMs < minTestMs)
            ++timing.early;
        // A code is due at Mintesttime or at the end of the test, whichever is later: with
        // minTestMs 30, a 25 ms test and a code at 32 ms, the lateness is 2 ms.
        const double dueMs = std::max<double>(minTestMs, testTimesMs[i]);
        lateness.push_back(codeMs - dueMs);
        // A test shorter than Mintesttime had its code held back; its lateness is also kept apart.
        if (testTimesMs[i] < minTestMs)
            heldBack.push_back(codeMs - dueMs);
    }
    timing.heldBack = static_cast<int>(heldBack.size());
    timing.lateness = SpreadOf(std::move(lateness));
    timing.heldBackLateness = SpreadOf(std::move(heldBack));
    return timing;
}

}  // namespace led::app
