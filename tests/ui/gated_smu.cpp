#include "gated_smu.h"

#include "engine/test_runner.h"

namespace led::test {

void GatedSmu::HoldAtPause(int n) {
    std::lock_guard lock(mutex_);
    pausesLeft_ = n;
}

bool GatedSmu::Holding() const {
    std::lock_guard lock(mutex_);
    return holding_;
}

void GatedSmu::Release() {
    std::lock_guard lock(mutex_);
    pausesLeft_ = 0;
    holding_ = false;
    changed_.notify_all();
}

void GatedSmu::SmuDelay(int micros) {
    if (micros == kContinuousPauseMicros) {
        std::unique_lock lock(mutex_);
        if (pausesLeft_ > 0 && --pausesLeft_ == 0) {
            holding_ = true;
            changed_.wait(lock, [this] { return !holding_; });
        }
    }
    unit_->SmuDelay(micros);
}

}  // namespace led::test
