#pragma once

#include "engine/chip_tester.h"
#include "engine/led_measurement.h"
#include "engine/package_wiring.h"
#include "engine/recipe.h"
#include "engine/spectrum_acquirer.h"
#include "instruments/smu_library.h"
#include "instruments/spectrometer_library.h"
#include "setup/system_settings.h"

namespace led {

// Tests one LED as its package needs: the routine of the recipe's chip arrangement (intChip)
// finds the LED's orientation, switches the relays for each chip in turn and runs the chip
// routine, then, for three-chip packages with mixed light, the mixed-light measurement.
//   0 two pins, one chip      drawings 0, 10; dead-LED check before the chip
//   1 two pins, two chips     drawings 1, 11; colour probe; no-reverse chip routines
//   2 three pins, two chips   drawings 2, 4 (colour probe), 3, 5 (conduction probe)
//   3 four pins, two chips    any drawing; colour probe
//   4 four pins, three chips  drawings 6 to 9, 13 to 16; conduction probe; mixed light after
//                             the chips whatever their results
//   5 six pins, three chips   any drawing; the unit's status flag gives the orientation;
//                             mixed light only when the three chips completed their lists
// Arrangements 0 to 3 test without mixed light whatever the recipe's MixLight says.
class PackageTester {
  public:
    PackageTester(SmuLibrary& smu, SpectrometerLibrary& spectrometer, const Recipe& recipe,
                  const SystemSettings& settings);

    // A fresh measurement of the LED in the test position. When the arrangement does not serve
    // the recipe's drawing nothing is tested and the measurement says it is not measurable.
    LedMeasurement TestLed();

    // Sets the relays so that chip `chip` (0..2) of an LED of drawing `drawing` can be lit,
    // probing its orientation as the testing does; nothing is measured. False, and nothing is
    // switched, when the drawing's package has no such chip.
    bool SelectChip(int drawing, int chip);

  private:
    bool IsDeadLed();

    SmuLibrary& smu_;
    SpectrometerLibrary& spectrometer_;
    const Recipe& recipe_;
    SpectrumAcquirer acquirer_;
    ChipTester chips_;
    OrientationProbe probe_;
};

}  // namespace led
