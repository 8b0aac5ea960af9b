#pragma once

namespace led {

// Brings the next LED into the test position before a manual or continuous test. A real
// machine's operator or handler does that itself, so real hardware has no feeder; the virtual
// fixture has one.
class PartFeeder {
  public:
    virtual ~PartFeeder() = default;
    virtual void PresentNextLed() = 0;
};

}  // namespace led
