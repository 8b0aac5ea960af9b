/*
 * Computes currents and voltages in the simulated fixture. A relay path lists which chips are
 * connected and in which direction. PathAmps and PathVolts evaluate those chips together, and
 * LitChipAmps gives each chip's forward current, either through the relays or, with three
 * channels, one output per chip. Open chips and indexes outside the chip count are skipped by
 * Reached.
 */
#include "instruments/sim/fixture_circuit.h"

#include <algorithm>
#include <limits>

#include "instruments/sim/diode_model.h"

namespace led {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

bool Reached(const SimLed& led, const ChipConnection& connection) {
    return connection.chip >= 0 && connection.chip < led.chipCount &&
           !led.chips[connection.chip].open;
}

}  // namespace

double PathAmps(const SimLed& led, const RelayPath& path, double volts, bool reverse) {
    double amps = 0.0;
    for (int i = 0; i < path.count; ++i) {
        const ChipConnection& connection = path.connections[i];
        if (!Reached(led, connection)) {
            continue;
        }
        const DiodeParams& diode = led.chips[connection.chip].diode;
        // A chip is forward-biased when its connection direction differs from `reverse`. Reached
        // chips sit in parallel, so their currents add.
        amps +=
            connection.forward != reverse ? ForwardAmps(diode, volts) : ReverseAmps(diode, volts);
    }
    return amps;
}

double PathVolts(const SimLed& led, const RelayPath& path, double amps, bool reverse) {
    double forward = kInfinity, backward = kInfinity;
    for (int i = 0; i < path.count; ++i) {
        const ChipConnection& connection = path.connections[i];
        if (!Reached(led, connection)) {
            continue;
        }
        const DiodeParams& diode = led.chips[connection.chip].diode;
        if (connection.forward != reverse) {
            forward = std::min(forward, ForwardVolts(diode, amps));
        } else {
            backward = std::min(backward, ReverseVolts(diode, amps));
        }
    }
    // Parallel chips clamp at the easiest one, so the lowest forward voltage wins. Reverse
    // voltages apply only when no chip is forward-biased.
    return forward < kInfinity ? forward : backward;
}

int ConductingChip(const SimLed& led, const RelayPath& path) {
    int chip = -1;
    double lowest = kInfinity;
    for (int i = 0; i < path.count; ++i) {
        const ChipConnection& connection = path.connections[i];
        if (!Reached(led, connection) || !connection.forward) {
            continue;
        }
        // Chips are ranked by their voltage at 1 mA; for example, a chip near 2.05 V takes the
        // current before one near 3.05 V.
        const double volts = ForwardVolts(led.chips[connection.chip].diode, 1e-3);
        if (volts < lowest) {
            lowest = volts;
            chip = connection.chip;
        }
    }
    return chip;
}

double DirectChipAmps(const SimChip& chip, const SourceSetting& source) {
    if (!source.on || chip.open || source.milliamps <= 0.0 || source.volts <= 0.0) {
        return 0.0;
    }
    const double amps = source.milliamps / 1000.0;
    // The source holds its current while the chip needs no more than the compliance voltage.
    // Otherwise it stops at the compliance, and the chip draws ForwardAmps at that voltage.
    return ForwardVolts(chip.diode, amps) <= source.volts ? amps
                                                          : ForwardAmps(chip.diode, source.volts);
}

void AddPathChipAmps(const SimLed& led, const RelayPath& path, const SourceSetting& source,
                     std::array<double, 3>& amps) {
    const int chip = ConductingChip(led, path);
    if (chip < 0) {
        return;
    }
    // The forward chip carries the current; an antiparallel chip beside it is reverse-biased.
    amps[chip] += DirectChipAmps(led.chips[chip], source);
}

std::array<double, 3> LitChipAmps(const SimLed& led, const UnitState& unit) {
    std::array<double, 3> amps{};
    // Chip 0 is driven regardless of chipCount; chips 1 and 2 only when the LED has them.
    if (unit.channelCount >= 3) {
        amps[0] = DirectChipAmps(led.chips[0], unit.main);
        for (int k = 1; k < 3; ++k) {
            if (k < led.chipCount) {
                amps[k] = DirectChipAmps(led.chips[k], unit.aux[k - 1]);
            }
        }
        return amps;
    }
    // Outside three-channel mode, only the main output feeds the LED, through whatever path the
    // relays close.
    const RelayPath path = ConnectionsOf(led.drawing, led.reversed, unit.relays);
    AddPathChipAmps(led, path, unit.main, amps);
    return amps;
}

}  // namespace led
