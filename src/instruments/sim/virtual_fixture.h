#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "instruments/part_feeder.h"
#include "instruments/sim/fixture_circuit.h"
#include "instruments/sim/handler_ports.h"
#include "instruments/sim/lot_sampler.h"
#include "instruments/sim/random_draws.h"

namespace led {

// The VF that the unit reads lacks this constant lead drop; it says so through its status flag
// (false after a VF reading), and the station adds the chip's offset from System.sys. The
// offsets that fit this fixture are therefore this value for all three chips.
inline constexpr double kFixtureVfOffsetVolts = 0.010;

struct FixtureOptions {
    uint64_t seed = 1;
    bool keepSameLed = false;  // PresentNextLed keeps the LED in place (repeatability runs)
};

// The virtual test position: the LED in it (drawn from a lot), the unit's relays and outputs
// that reach its pins, the standard lamp that can be put in front of the optics, and the
// handler's ports. The simulated unit and spectrometer act on it; a simulated handler or the
// runner presents the next LED.
class VirtualFixture final : public PartFeeder {
  public:
    struct State {
        std::shared_ptr<const SimLed> led;
        UnitState unit;
        bool lampLit = false;
        FastNoise noise{0};  // electrical reading noise, drawn under the fixture's lock
    };

    VirtualFixture(std::shared_ptr<const PreparedLot> lot, const FixtureOptions& options);

    // The next LED of the lot takes the test position (unless the same LED is kept).
    void PresentNextLed() override;
    void SetKeepSameLed(bool keep);
    std::shared_ptr<const SimLed> CurrentLed() const;
    const PreparedLot& lot() const { return sampler_.lot(); }

    // The standard lamp of the calibration, lit in front of the optics, or switched off.
    void SetLampLit(bool lit);
    // Forward currents (A) now flowing in the LED's chips.
    std::array<double, 3> ChipAmps() const;

    HandlerPorts& ports() { return ports_; }

    // Answers of the self-check and of the spectrometer's start, for start-up tests.
    void SetSelfCheckCode(double code) { selfCheckCode_ = code; }
    double SelfCheckCode() const { return selfCheckCode_; }
    void SetSpectrometerInitCode(int code) { spectrometerInitCode_ = code; }
    int SpectrometerInitCode() const { return spectrometerInitCode_; }

    // Runs f on the state under the fixture's lock.
    template <typename F>
    auto WithState(F&& f) {
        std::lock_guard lock(mutex_);
        return f(state_);
    }

  private:
    mutable std::mutex mutex_;
    LotSampler sampler_;
    bool keepSameLed_;
    State state_;
    HandlerPorts ports_;
    std::atomic<double> selfCheckCode_{0.0};
    std::atomic<int> spectrometerInitCode_{0};
};

}  // namespace led
