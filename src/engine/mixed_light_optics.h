#pragma once

#include "engine/led_measurement.h"
#include "engine/recipe.h"
#include "engine/spectrum_acquirer.h"
#include "instruments/smu_library.h"
#include "instruments/spectrometer_library.h"

namespace led {

// The mixed-light measurement of a three-chip package, after the chips' own routines: one
// spectrum with the three chips lit at their keep-light drives, then chip 1's optical items
// from it and its IV items read with all three chips lit; its other items keep their results.
// Returns true when chip 1's list was completed (its stop index is then the item count).
bool RunMixedLightOptics(SmuLibrary& smu, SpectrometerLibrary& spectrometer,
                         SpectrumAcquirer& acquirer, const Recipe& recipe, LedMeasurement& led);

}  // namespace led
