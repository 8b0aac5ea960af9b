#pragma once

#include <memory>
#include <string_view>

#include "common/clock.h"
#include "instruments/sim/lot_description.h"
#include "instruments/sim/relay_matrix.h"
#include "instruments/sim/simulated_smu.h"
#include "instruments/sim/simulated_spectrometer.h"
#include "instruments/sim/virtual_fixture.h"

namespace led {

// A lot from the catalogue without defects, optionally in another drawing.
LotDescription SoundLot(std::string_view name, int drawing = -1);

// The virtual fixture with its unit and spectrometer on a virtual clock.
struct SimBench {
    explicit SimBench(LotDescription lot, uint64_t seed = 7);

    // Presents LEDs until one lies in the given orientation.
    void PresentOriented(bool reversed);
    void Select(RelayState setting);
    // The chips (0..2) that carry a forward current now, as a bit set.
    int LitChips() const;

    std::shared_ptr<VirtualClock> clock;
    std::shared_ptr<VirtualFixture> fixture;
    SimulatedSmu smu;
    SimulatedSpectrometer spectrometer;
};

}  // namespace led
