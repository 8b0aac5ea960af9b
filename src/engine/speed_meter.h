#pragma once

#include <optional>

namespace led {

// The test speed in thousands of LEDs per hour, from a tick every 60 s: the LEDs tested since
// the previous tick x 60 / 1000, in whole numbers.
class SpeedMeter {
  public:
    static constexpr long long kTickMicros = 60'000'000;

    // Starts (or starts again) the ticks; the LEDs tested now are the reference.
    void Start(int tested);
    bool Started() const { return started_; }
    // One tick: the new speed, or nullopt when the meter is not started or fewer LEDs are
    // tested than at the previous tick (the data were cleared; the shown speed stays and the
    // count after the clearing becomes the reference).
    std::optional<int> Tick(int tested);

  private:
    bool started_ = false;
    int reference_ = 0;
};

// A meter started with nothing tested.
inline SpeedMeter StartedSpeedMeter() {
    SpeedMeter meter;
    meter.Start(0);
    return meter;
}

}  // namespace led
