#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/test_listener.h"

namespace led::testing {

// Keeps every report a runner hands over, from any thread. It can hold the worker inside a
// chosen LED's report until the test lets it go on.
class RecordingListener final : public TestListener {
  public:
    void OnLedTested(std::shared_ptr<const LedReport> report) override;
    void OnRunFinished() override;

    // The worker waits inside the report that brings the count to `count`, until Release().
    void HoldAt(size_t count);
    void Release();

    // Waits until `count` reports are in; false when the time is up first.
    [[nodiscard]] bool AwaitReports(size_t count,
                                    std::chrono::milliseconds timeout = std::chrono::seconds(10));
    std::vector<std::shared_ptr<const LedReport>> Reports() const;
    int Finished() const;  // how many runs have ended

  private:
    static constexpr size_t kNoHold = 0;

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::shared_ptr<const LedReport>> reports_;
    int finished_ = 0;
    size_t holdAt_ = kNoHold;
};

}  // namespace led::testing
