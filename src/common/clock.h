#pragma once

#include <atomic>
#include <cstdint>

namespace led {

// Monotonic time for test durations and waits. The real clock sleeps; the virtual clock of the
// fast simulation lets time jump forward instead, so waits cost nothing but durations still
// add up as they would on the machine.
class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t NowMicros() const = 0;
    virtual void SleepMicros(int64_t micros) = 0;

    double NowMillis() const { return static_cast<double>(NowMicros()) / 1000.0; }
};

class SteadyClock final : public Clock {
public:
    int64_t NowMicros() const override;
    void SleepMicros(int64_t micros) override;
};

class VirtualClock final : public Clock {
public:
    int64_t NowMicros() const override { return now_.load(std::memory_order_acquire); }
    void SleepMicros(int64_t micros) override;
    void Advance(int64_t micros) { SleepMicros(micros); }

private:
    std::atomic<int64_t> now_{0};
};

}  // namespace led
