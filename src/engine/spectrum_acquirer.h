#pragma once

#include <memory>

#include "engine/led_measurement.h"
#include "engine/recipe.h"
#include "instruments/smu_library.h"
#include "instruments/spectrometer_library.h"

namespace led {

inline constexpr int kTestBoxcar = 3;
inline constexpr float kMinChipIntegrationMs = 0.1f;
inline constexpr float kMaxChipIntegrationMs = 60.0f;

// Takes the spectra of a test and keeps the library's records of the last acquisition, from
// which the optical items are read. The records are reused from LED to LED.
class SpectrumAcquirer {
  public:
    SpectrumAcquirer(SmuLibrary& smu, SpectrometerLibrary& spectrometer, const Recipe& recipe);
    ~SpectrumAcquirer();

    // Lights chip `chip` (0..2) at its keep-light drive and takes its spectrum with the
    // integration time held to 0.1..60 ms. Marks the spectrum taken in `into`, keeps its plot
    // and whether it is good (acquired, no raw count above 60000); returns that.
    bool AcquireChip(int chip, ChipMeasurement& into);

    // Lights the three chips together at their keep-light drives and takes one spectrum at
    // chip 1's integration time as it stands, then switches the lamp off. Kept in `chip1` as
    // above; a failed acquisition counts as no good spectrum.
    bool AcquireMixed(ChipMeasurement& chip1);

    // The channels 2 and 3 and the main output off.
    void LampOff();

    const EmissionResult& Result() const;

  private:
    struct Records;
    bool Keep(int status, ChipMeasurement& into);

    SmuLibrary& smu_;
    SpectrometerLibrary& spectrometer_;
    const Recipe& recipe_;
    std::unique_ptr<Records> records_;
};

}  // namespace led
