#pragma once

#include <array>

#include "instruments/sim/relay_matrix.h"
#include "instruments/sim/sim_led.h"

namespace led {

// One output of the unit: a current source with a voltage compliance. V, mA as the unit's
// operations take them.
struct SourceSetting {
    bool on = false;
    double volts = 0.0;
    double milliamps = 0.0;
};

// The state of the unit's relays and outputs.
struct UnitState {
    RelayState relays;
    bool statusFlag = true;
    SourceSetting main;                     // channel 1, through the relays
    std::array<SourceSetting, 2> aux;       // channels 2 and 3
    int channelCount = 1;                   // 3: the three outputs drive chips 1, 2, 3 directly
    std::array<SourceSetting, 2> mixDrive;  // channels 2 and 3 of a mixed intensity reading
};

// The circuit that a relay path closes, driven by the unit in its forward direction or, with
// `reverse`, the other way round (reverse-current and reverse-voltage readings). SI units.
// Current at a voltage: every chip on the path adds its forward or reverse current.
double PathAmps(const SimLed& led, const RelayPath& path, double volts, bool reverse);
// Voltage at a current: the conducting chip with the lowest voltage takes it; infinity when
// nothing is reached.
double PathVolts(const SimLed& led, const RelayPath& path, double amps, bool reverse);
// The chip that a forward current on the path flows through (forward-biased, not open), or -1.
int ConductingChip(const SimLed& led, const RelayPath& path);

// Forward currents (A) in the chips of the LED while the outputs stand as `unit` says: they light
// the chips. With three channels on, the outputs drive chips 1, 2 and 3 directly.
std::array<double, 3> LitChipAmps(const SimLed& led, const UnitState& unit);
// The forward current into one chip from a source wired to it directly.
double DirectChipAmps(const SimChip& chip, const SourceSetting& source);
// The forward currents that a source sets up through a relay path.
void AddPathChipAmps(const SimLed& led, const RelayPath& path, const SourceSetting& source,
                     std::array<double, 3>& amps);

}  // namespace led
