#pragma once

#include <array>
#include <vector>

#include "common/xy_point.h"
#include "engine/led_measurement.h"
#include "engine/recipe.h"

namespace led {

class SpectrumPlot;

// The chips whose spectra the spectrum plot draws: those in use that have an optical item.
std::array<bool, kChipSlots> ChipsWithSpectra(const Recipe& recipe);

// The chromaticity bins of the recipe's bin table, as the chart outlines them: every row's
// quadrangle of each XYZ item the table grades on, where the row sets one (an empty corner
// counts as 0, as in the lookup).
std::vector<Quadrangle> ChromaticityBins(const Recipe& recipe);

// Hands the plot the spectra the LED's chips took; a chip without a spectrum keeps its curve.
void ShowSpectra(SpectrumPlot& plot, const LedMeasurement& measurement);

}  // namespace led
