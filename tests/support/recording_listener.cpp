/*
 * Collects each report from the worker under one mutex, and a single condition variable wakes both
 * AwaitReports and a worker held in OnLedTested. HoldAt sets the count to stop at, and Release
 * clears it and wakes the worker.
 */
#include "support/recording_listener.h"

namespace led::testing {

void RecordingListener::OnLedTested(std::shared_ptr<const LedReport> report) {
    std::unique_lock lock(mutex_);
    reports_.push_back(std::move(report));
    changed_.notify_all();
    // The worker waits only while the count equals holdAt_. kNoHold is 0 and the count is at least
    // 1 after the push, so no report waits unless a hold is set.
    changed_.wait(lock, [this] { return holdAt_ != reports_.size(); });
}

void RecordingListener::OnRunFinished() {
    std::lock_guard lock(mutex_);
    ++finished_;
    changed_.notify_all();
}

void RecordingListener::HoldAt(size_t count) {
    std::lock_guard lock(mutex_);
    holdAt_ = count;
}

void RecordingListener::Release() {
    std::lock_guard lock(mutex_);
    holdAt_ = kNoHold;
    changed_.notify_all();
}

bool RecordingListener::AwaitReports(size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return reports_.size() >= count; });
}

std::vector<std::shared_ptr<const LedReport>> RecordingListener::Reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

int RecordingListener::Finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

}  // namespace led::testing
