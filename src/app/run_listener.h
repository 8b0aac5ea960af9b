#pragma once

#include <atomic>
#include <memory>

#include "common/clock.h"
#include "engine/result_book.h"
#include "engine/speed_meter.h"
#include "engine/test_listener.h"

namespace led::app {

// The headless run's listener: every report goes into the result book (on the thread that
// tested the LED; the book is read only after the run has ended), and the test speed is
// refreshed once a minute of the station's clock, as the panel's timer does.
class RunListener final : public TestListener {
  public:
    RunListener(ResultBook& book, const Clock& clock) : book_(book), clock_(clock) {}

    // Starts the speed ticks (continuous and retest runs).
    void StartSpeed(int tested);

    void OnLedTested(std::shared_ptr<const LedReport> report) override;
    void OnRunFinished() override {}

    // The last speed shown, thousands of LEDs per hour; -1 before the first tick.
    int Speed() const { return speed_.load(std::memory_order_relaxed); }

  private:
    ResultBook& book_;
    const Clock& clock_;
    SpeedMeter meter_;
    int64_t nextTickMicros_ = 0;
    std::atomic<int> speed_{-1};
};

}  // namespace led::app
