#pragma once

#include "engine/led_measurement.h"
#include "engine/recipe.h"
#include "engine/spectrum_acquirer.h"
#include "instruments/smu_library.h"
#include "instruments/spectrometer_library.h"
#include "setup/system_settings.h"

namespace led {

// The chip test routines. They differ in how the reverse items are driven, whether the LED is
// kept lit while the other items are read, and when the spectrum is taken:
//   Normal                one-shot readings; IR and VR measured, VZ passed over; spectrum at
//                         the first optical item
//   KeepLight             spectrum first; IR and VR each read at its own held drive, then the
//                         other items read while the keep-light drive stays on
//   MixedNormal           as Normal with VZ measured like VR; no spectrum (the mixed-light
//                         optics reads chip 1's optical items afterwards)
//   MixedKeepLight        as KeepLight without a spectrum
//   NoReverseNormal       spectrum first; reverse items not measured; one-shot readings
//   NoReverseKeepLight    spectrum first; reverse items not measured; held readings
enum class ChipRoutine {
    Normal,
    KeepLight,
    MixedNormal,
    MixedKeepLight,
    NoReverseNormal,
    NoReverseKeepLight,
};

// Measures the items of one chip in list order through the unit and the spectrometer and
// judges each value right after its reading. The relays must already reach the chip.
class ChipTester {
  public:
    ChipTester(SmuLibrary& smu, SpectrometerLibrary& spectrometer, SpectrumAcquirer& acquirer,
               const Recipe& recipe, const SystemSettings& settings);

    // Tests chip `chip` (0..2) into led.chips[chip]; returns true when its list was completed,
    // false when an item failed whose ContTest is false (the stop index is that item). An
    // item of unknown type is passed over, not measured. With mixed light and VfAverage, VF
    // items stay unjudged; chip 1's last VF item is measured again after chips 2 and 3 have
    // completed their lists and judged on the average when chip 3's routine ends.
    bool Run(ChipRoutine routine, int chip, LedMeasurement& led);

  private:
    struct Traits;
    static const Traits& TraitsOf(ChipRoutine routine);
    bool RunList(const Traits& traits, int chip, LedMeasurement& led);
    bool HeldReverseItems(int chip, ChipMeasurement& out);
    bool MeasureElectrical(const Traits& traits, ItemType type, int chip, const TestItem& item,
                           ItemResult& result);
    double MeasureVF(const Traits& traits, int chip, const TestItem& item);
    bool ContinueVfAverage(int chip, bool completed, LedMeasurement& led);
    double VfOffset(int chip) const;

    SmuLibrary& smu_;
    SpectrometerLibrary& spectrometer_;
    SpectrumAcquirer& acquirer_;
    const Recipe& recipe_;
    const SystemSettings& settings_;
};

}  // namespace led
