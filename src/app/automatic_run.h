#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/test_listener.h"
#include "handler/box_book.h"
#include "instruments/sim/simulated_handler.h"

namespace led::app {

// What the headless automatic run keeps beside the result book: each LED's test time, the
// drops the handler called back, the boxes closed and when the last LED was reported. Reports
// come on the worker and closed boxes on the poll thread; the lists are read after the run.
class AutomaticRunLog final : public TestListener {
  public:
    explicit AutomaticRunLog(TestListener& inner) : inner_(inner) {}

    void OnLedTested(std::shared_ptr<const LedReport> report) override;
    void OnRunFinished() override { inner_.OnRunFinished(); }
    void OnBoxClosed(const ClosedBox& box);

    int Leds() const { return leds_.load(std::memory_order_acquire); }
    int UndoneDrops() const { return undone_.load(std::memory_order_relaxed); }
    std::chrono::steady_clock::time_point LastReportAt() const;
    std::vector<double> TestTimesMs() const;
    int ClosedBoxes() const;
    // The boxes closed since the last call, oldest first.
    std::vector<ClosedBox> TakeNewClosedBoxes();

  private:
    TestListener& inner_;
    std::atomic<int> leds_{0};
    std::atomic<int> undone_{0};
    mutable std::mutex mutex_;
    std::vector<double> testTimesMs_;
    std::chrono::steady_clock::time_point lastReportAt_{};
    std::vector<ClosedBox> closed_;
    size_t taken_ = 0;
};

// When the box codes reached the handler, against when they were due: Mintesttime after the
// test began, or the end of a longer test. Lateness in ms; early codes came before Mintesttime.
struct CodeTiming {
    int leds = 0;
    int early = 0;
    struct Spread {
        double median = 0.0;
        double p99 = 0.0;
        double worst = 0.0;
    };
    Spread lateness;
    // LEDs whose test ended before Mintesttime: their code was held back.
    int heldBack = 0;
    Spread heldBackLateness;
};

// The handler's record and the station's test times, LED by LED.
CodeTiming MeasureCodeTiming(const std::vector<HandledLed>& leds,
                             const std::vector<double>& testTimesMs, int minTestMs);

}  // namespace led::app
