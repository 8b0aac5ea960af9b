#pragma once

#include "engine/chip_darks.h"
#include "engine/recipe.h"
#include "instruments/spectrometer_library.h"

namespace led {

// Stores the dark spectrum of each chip in use at the chip's integration time (one average,
// boxcar 3) and keeps it, one value per pixel of the acquisition, as the chip's dark array.
void StoreDark(SpectrometerLibrary& spectrometer, const Recipe& recipe, ChipDarks& darks);

}  // namespace led
