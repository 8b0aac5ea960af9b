#pragma once

#include <span>
#include <vector>

#include "instruments/spectrometer_library.h"

namespace led {

// The evaluation half of a spectrometer: turns the current spectrum (counts with the dark
// taken off) into colour, wavelengths and radiometric values, through the pixel wavelengths and
// the lamp compensation. Not thread-safe on its own; the library that owns it serialises calls.
class SpectrumEvaluator {
public:
    // Pixel wavelengths (nm) and the compensation per pixel (Calibration.Spm, uJ/count).
    void Configure(std::span<const double> wavelengths, std::span<const double> compensation);

    // The current spectrum becomes these counts (dark already removed).
    void SetCounts(std::span<const float> counts);
    // The current spectrum becomes spectrum - dark.
    void LoadSpectrum(std::span<const double> spectrum, std::span<const double> dark);

    void UpdateColour();
    double ChromaticityX() const;
    double ChromaticityY() const;
    double RadiometricValue(int quantity, double time_ms) const;
    double PeakValue() const;
    double SeparationWavelength() const;
    double DominantWavelength(double x, double y, int step_nm) const;

    // Fills the floats of the result that the station reads (x, y, CCT, DeltaWL, PUR, PWL, CRI).
    void Evaluate(EmissionResult& result);
};

}  // namespace led
