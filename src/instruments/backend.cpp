/*
 * Builds the instrument set that the options name, or an Instruments holding only an error text.
 * Only the "virtual" backend exists: it looks up the lot, optionally puts in another drawing, and
 * picks a real or virtual clock. One fixture then serves as the feeder and as the source for the
 * simulated SMU, the spectrometer and, when asked for, the simulated handler, all sharing that one
 * clock and seed.
 */
#include "instruments/backend.h"

#include "common/printf.h"
#include "instruments/sim/lot_description.h"
#include "instruments/sim/lot_sampler.h"
#include "instruments/sim/simulated_smu.h"
#include "instruments/sim/simulated_spectrometer.h"
#include "instruments/sim/virtual_fixture.h"

namespace led {
namespace {

// Separates the spectrometer's noise from the LEDs a seed gives.
constexpr uint64_t kSpectrometerNoiseStream = 0x7370656374726Full;

// Every other member stays default; callers tell failure by the error text.
Instruments Failure(std::string error) {
    Instruments instruments;
    instruments.error = std::move(error);
    return instruments;
}

Instruments MakeVirtualInstruments(const BackendOptions& options) {
    std::optional<LotDescription> lot = FindLot(options.lot);
    if (!lot) {
        return Failure(Printf("unknown lot \"%s\"", options.lot.c_str()));
    }
    // A negative drawing keeps the lot's own.
    if (options.drawing >= 0) {
        lot = WithDrawing(*lot, options.drawing);
        if (!lot) {
            return Failure(Printf("drawing %d does not hold the chips of lot \"%s\"",
                                  options.drawing, options.lot.c_str()));
        }
    }
    Instruments instruments;
    // Every instrument below shares this single clock object.
    if (options.realTime) {
        instruments.clock = std::make_shared<SteadyClock>();
    } else {
        instruments.clock = std::make_shared<VirtualClock>();
    }
    instruments.fixture = std::make_shared<VirtualFixture>(
        std::make_shared<const PreparedLot>(std::move(*lot)),
        FixtureOptions{.seed = options.seed, .keepSameLed = options.keepSameLed});
    // The feeder is the same fixture object, not a copy.
    instruments.feeder = instruments.fixture;
    instruments.smu = std::make_unique<SimulatedSmu>(instruments.fixture, instruments.clock);
    instruments.spectrometer = std::make_unique<SimulatedSpectrometer>(
        instruments.fixture, instruments.clock, options.seed ^ kSpectrometerNoiseStream);
    if (options.handler) {
        SimulatedHandlerOptions handler = *options.handler;
        // Whatever seed the handler options carried is replaced, tying the handler to the same run
        // seed.
        handler.seed = options.seed;
        instruments.handler =
            std::make_shared<SimulatedHandler>(*instruments.fixture, *instruments.clock, handler);
    }
    return instruments;
}

}  // namespace

Instruments MakeInstruments(const BackendOptions& options) {
    // Any other backend name, including an empty one, yields an error naming it.
    if (options.backend == "virtual") {
        return MakeVirtualInstruments(options);
    }
    return Failure(Printf("unknown instrument backend \"%s\"", options.backend.c_str()));
}

}  // namespace led
