#pragma once

#include <memory>

#include "engine/led_report.h"

namespace led {

// What the displays (or the headless runner) hear of a run. Worker runs call it on the worker
// thread, single tests on the caller's: a GUI queues the reports onto its own thread. A
// listener may call TestRunner::Stop(), never Wait() or a command that starts a run.
class TestListener {
  public:
    virtual ~TestListener() = default;
    virtual void OnLedTested(std::shared_ptr<const LedReport> report) = 0;
    // The run has ended (after a single test too): time to refresh the totals and statistics.
    virtual void OnRunFinished() = 0;
};

}  // namespace led
