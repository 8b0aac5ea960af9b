/*
 * Test helpers that place a defect-free catalogue lot on a VirtualFixture, with a simulated unit
 * and spectrometer sharing one VirtualClock. PresentOriented advances LEDs, Select sets the
 * relays, and LitChips reads the per-chip currents.
 */
#include "sim_bench.h"

#include <gtest/gtest.h>

#include "instruments/sim/lot_sampler.h"

namespace led {

LotDescription SoundLot(std::string_view name, int drawing) {
    std::optional<LotDescription> lot = FindLot(name);
    EXPECT_TRUE(lot) << name;
    if (drawing >= 0) {
        lot = WithDrawing(*lot, drawing);
    }
    EXPECT_TRUE(lot) << name << " in drawing " << drawing;
    // Emptying defects makes every LED the fixture presents a sound one.
    lot->defects = {};
    return *lot;
}

// The spectrometer gets seed + 1, so it never shares the fixture's seed value.
SimBench::SimBench(LotDescription lot, uint64_t seed)
    : clock(std::make_shared<VirtualClock>()),
      fixture(std::make_shared<VirtualFixture>(std::make_shared<const PreparedLot>(std::move(lot)),
                                               FixtureOptions{.seed = seed})),
      smu(fixture, clock),
      spectrometer(fixture, clock, seed + 1) {}

void SimBench::PresentOriented(bool reversed) {
    // Gives up after 64 LEDs; the assertion below then fails if none lay the wanted way.
    for (int i = 0; i < 64 && fixture->CurrentLed()->reversed != reversed; ++i) {
        fixture->PresentNextLed();
    }
    ASSERT_EQ(fixture->CurrentLed()->reversed, reversed);
}

void SimBench::Select(RelayState setting) {
    // Applies polarity first, then group, then channel.
    smu.SmuSetPolarity(setting.polarity);
    smu.SmuSelectPinGroup(setting.group);
    smu.SmuSelectChannel(setting.channel);
}

int SimBench::LitChips() const {
    const auto amps = fixture->ChipAmps();
    int lit = 0;
    for (int k = 0; k < 3; ++k) {
        // Any current above 1e-6 sets that chip's bit, so chips 0 and 2 lit together give 5.
        if (amps[k] > 1e-6) {
            lit |= 1 << k;
        }
    }
    return lit;
}

}  // namespace led
