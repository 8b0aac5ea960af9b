/*
 * Flux follows a power law in current relative to the chip's nominal drive.
 */
#include "instruments/sim/sim_led.h"

#include <cmath>

namespace led {

double ChipFluxMw(const SimChip& chip, double amps) {
    if (chip.open || amps <= 0.0 || chip.nominalAmps <= 0.0) {
        return 0.0;
    }
    // For example, 10 mA on a 20 mA chip with an exponent of 0.9 gives 0.536 of the nominal flux.
    return chip.fluxMwAtNominal * std::pow(amps / chip.nominalAmps, chip.fluxExponent);
}

}  // namespace led
