#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/clock.h"
#include "instruments/part_feeder.h"
#include "instruments/sim/simulated_handler.h"
#include "instruments/smu_library.h"
#include "instruments/spectrometer_library.h"

namespace led {

class VirtualFixture;

// How the station gets its instruments. "virtual" is the virtual fixture; a driver for real
// hardware is added here, under its own name, and nowhere else.
struct BackendOptions {
    std::string backend = "virtual";
    std::string lot = "white";  // virtual: a lot name (see ListLots)
    int drawing = -1;           // virtual: another package drawing for the lot, -1 for its own
    uint64_t seed = 1;          // virtual: the same seed gives the same LEDs
    bool realTime = false;      // false: delays and integration cost nothing, the clock jumps
    bool keepSameLed = false;   // virtual: every test measures the same LED
    // virtual: a sorting machine on the fixture's handler ports and a pseudo-terminal, for the
    // automatic test; its seed is the fixture's
    std::optional<SimulatedHandlerOptions> handler{};
};

struct Instruments {
    std::shared_ptr<Clock> clock;
    std::unique_ptr<SmuLibrary> smu;
    std::unique_ptr<SpectrometerLibrary> spectrometer;
    std::shared_ptr<VirtualFixture> fixture;  // null for real hardware
    std::shared_ptr<PartFeeder> feeder;       // presents the next LED; null for real hardware
    // The virtual sorting machine when asked for (not yet started); null otherwise. Declared
    // after what it uses, so that it stops first.
    std::shared_ptr<SimulatedHandler> handler;
    std::string error;  // why there are no instruments

    explicit operator bool() const { return smu && spectrometer; }
};

// The instruments, or none with `error` set (an unknown backend or lot, a drawing that does
// not hold the lot's chips).
Instruments MakeInstruments(const BackendOptions& options);

}  // namespace led
