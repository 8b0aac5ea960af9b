#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "engine/test_listener.h"

namespace led {

// Hands what the test runner reports to the GUI thread: a worker's reports travel as queued
// calls carrying the immutable report; a single test, which runs on the GUI thread itself, is
// handed on at once.
class QueuedTestListener final : public TestListener {
  public:
    using LedHandler = std::function<void(std::shared_ptr<const LedReport>)>;
    using FinishHandler = std::function<void()>;

    // The handlers run on the thread of `receiver`, which must outlive every run of the runner
    // (calls still queued when it is deleted are dropped with it).
    QueuedTestListener(QObject* receiver, LedHandler onLed, FinishHandler onFinished);

    void OnLedTested(std::shared_ptr<const LedReport> report) override;
    void OnRunFinished() override;

  private:
    QObject* receiver_;
    LedHandler onLed_;
    FinishHandler onFinished_;
};

}  // namespace led
