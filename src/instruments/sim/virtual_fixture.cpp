/*
 * Keeps the LED in the test position, the unit's state and the lamp under one mutex. Each accessor
 * takes that lock, so the simulated unit, the spectrometer and the handler see one consistent
 * state. The first LED is drawn when the fixture is built.
 */
#include "instruments/sim/virtual_fixture.h"

namespace led {
namespace {

// The reading noise has its own stream so that it never changes which LEDs a seed gives.
constexpr uint64_t kNoiseStream = 0x6C65647374617469ull;

}  // namespace

VirtualFixture::VirtualFixture(std::shared_ptr<const PreparedLot> lot,
                               const FixtureOptions& options)
    : sampler_(std::move(lot), options.seed), keepSameLed_(options.keepSameLed) {
    state_.led = sampler_.Next();
    state_.noise = FastNoise(options.seed ^ kNoiseStream);
}

void VirtualFixture::PresentNextLed() {
    std::lock_guard lock(mutex_);
    // When the LED is kept, the sampler is not advanced, so the lot's sequence resumes where it
    // stopped.
    if (!keepSameLed_) {
        state_.led = sampler_.Next();
    }
}

void VirtualFixture::SetKeepSameLed(bool keep) {
    std::lock_guard lock(mutex_);
    keepSameLed_ = keep;
}

std::shared_ptr<const SimLed> VirtualFixture::CurrentLed() const {
    std::lock_guard lock(mutex_);
    return state_.led;
}

void VirtualFixture::SetLampLit(bool lit) {
    std::lock_guard lock(mutex_);
    state_.lampLit = lit;
}

std::array<double, 3> VirtualFixture::ChipAmps() const {
    std::lock_guard lock(mutex_);
    // The LED and the unit state are read under the same lock, so the currents match one instant
    // of both.
    return LitChipAmps(*state_.led, state_.unit);
}

}  // namespace led
