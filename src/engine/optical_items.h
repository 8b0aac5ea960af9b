#pragma once

#include "engine/led_measurement.h"
#include "engine/recipe.h"
#include "instruments/spectrometer_library.h"

namespace led {

// Reads one optical item (IE to CRI) of a chip from the current acquisition and judges it:
// the radiometric values and the dominant wavelength from the library, the others from the
// acquisition's result block; XYZ by the chip's quadrangle. Without a good spectrum the item
// is 0 and failed, uncorrected. Returns whether it passed.
bool MeasureOpticalItem(SpectrometerLibrary& spectrometer, const EmissionResult& records,
                        ItemType type, const TestItem& item, const ChipSetup& setup,
                        ChipMeasurement& chip, ItemResult& result);

}  // namespace led
