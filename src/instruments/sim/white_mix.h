#pragma once

#include <array>

#include "instruments/sim/emission_grid.h"
#include "instruments/sim/lot_description.h"

namespace led {

// The emission of a phosphor-white chip: (1 - share) x the blue pump line + share x phosphor,
// the phosphor being (1 - red) x the green-yellow band + red x the red band. Shares of power.
struct WhiteMix {
    double share = 0.5;
    double red = 0.0;
};

// The mix that puts a lot's nominal chip on its nominal CCT on the Planckian locus, solved once
// per lot with the colorimetry, and how the mix moves per kelvin and per unit of Duv so that
// LEDs can be spread around it without solving again.
struct WhiteMixSolution {
    WhiteMix nominal;
    std::array<double, 2> perKelvin{};  // d(share, red) / dCCT
    std::array<double, 2> perDuv{};     // d(share, red) / dDuv
    EmissionGrid greenYellow{};         // unit-area bands
    EmissionGrid red{};
};

WhiteMixSolution SolveWhiteMix(const BandShape& pump, const PhosphorBlend& white);

// The unit-area emission of a mix (share and red are clamped to 0..1).
void BuildWhiteEmission(const BandShape& pump, const WhiteMixSolution& solution, WhiteMix mix,
                        EmissionGrid& out);

}  // namespace led
