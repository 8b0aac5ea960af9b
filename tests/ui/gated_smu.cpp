/*
 * Counts the wrapped unit's continuous-pause delays, or its test-done writes to the control port,
 * down from the armed number. The calling worker blocks in the call that reaches zero, before that
 * call is forwarded, until Release clears the count and wakes it.
 */
#include "gated_smu.h"

#include "engine/test_runner.h"
#include "handler/port_codes.h"
#include "instruments/smu_library.h"

namespace led::test {

void GatedSmu::Arm(Stop stop, int n) {
    std::lock_guard lock(mutex_);
    stop_ = stop;
    stopsLeft_ = n;
}

bool GatedSmu::Holding() const {
    std::lock_guard lock(mutex_);
    return holding_;
}

void GatedSmu::Release() {
    std::lock_guard lock(mutex_);
    stopsLeft_ = 0;
    holding_ = false;
    changed_.notify_all();
}

void GatedSmu::Pass(Stop stop) {
    std::unique_lock lock(mutex_);
    // Only the armed stop counts. With stopsLeft_ at zero the condition short-circuits before the
    // decrement, so an open gate stays open.
    if (stop_ == stop && stopsLeft_ > 0 && --stopsLeft_ == 0) {
        holding_ = true;
        changed_.wait(lock, [this] { return !holding_; });
    }
}

void GatedSmu::SmuDelay(int micros) {
    if (micros == kContinuousPauseMicros)
        Pass(Stop::Pause);
    unit_->SmuDelay(micros);
}

void GatedSmu::SmuWritePort(int port, int value) {
    if (port == kControlPort && value == kTestDoneByte)
        Pass(Stop::TestDone);
    unit_->SmuWritePort(port, value);
}

}  // namespace led::test
