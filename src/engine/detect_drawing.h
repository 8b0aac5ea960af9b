#pragma once

#include <optional>

#include "instruments/smu_library.h"

namespace led {

// The POL drive typed on the chip-type page for telling the pins apart.
struct PolDrive {
    double volts = 0.0;
    double milliamps = 0.0;
    int delayMs = 0;
};

// Finds the package drawing (intChipType) of the LED in the test position from its mounting
// (intPackageway: 0 through-hole, 1 surface-mount) and chip arrangement (intChip), probing
// conduction through the relays where the arrangement has several drawings. nullopt when the
// drawing cannot be told this way (the page keeps its drawing).
std::optional<int> DetectDrawing(SmuLibrary& smu, int mounting, int arrangement,
                                 const PolDrive& drive);

}  // namespace led
