#pragma once

#include <array>
#include <cstdint>

#include "instruments/sim/diode_model.h"
#include "instruments/sim/emission_grid.h"

namespace led {

// One chip of a simulated LED: its diode, heating, optical output and emission shape.
struct SimChip {
    bool open = false;  // bond wire missing: the chip carries no current
    DiodeParams diode;
    double thermalKPerW = 250.0;
    double thermalTauMs = 15.0;
    double vfTempCoeffVPerK = 0.002;
    double thyristorExtraVolts = 0.0;  // above 0: the chip snaps back from VF + this

    double nominalAmps = 0.02;
    double fluxMwAtNominal = 0.0;  // radiant flux
    double fluxExponent = 0.9;
    double luminousEfficacy = 0.0;  // lm/W of its emission
    EmissionGrid emission{};        // unit area
};

// Radiant flux in mW at a forward current; none for an open chip or no current.
double ChipFluxMw(const SimChip& chip, double amps);

// What the lot made of an LED, for tests and for an engineer looking at a rehearsal.
struct LedDefects {
    bool dead = false;
    int openChip = -1;  // 0..2, or -1
    bool highLeakage = false;
    bool outOfColour = false;
    bool thyristor = false;
};

// An LED in the fixture: chips behind the pins of its package drawing, lying in the test
// position the normal way round or reversed.
struct SimLed {
    uint64_t serial = 0;  // 1 for the first LED drawn from the lot
    int drawing = 0;
    bool reversed = false;
    int chipCount = 1;
    std::array<SimChip, 3> chips{};
    LedDefects defects;
};

}  // namespace led
