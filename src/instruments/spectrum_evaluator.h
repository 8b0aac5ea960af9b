#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "instruments/colorimetry/colour_rendering.h"
#include "instruments/colorimetry/dominant_wavelength.h"
#include "instruments/colorimetry/spectral_grid.h"
#include "instruments/colorimetry/tristimulus.h"
#include "instruments/spectrometer_library.h"

namespace led {

// Everything the evaluation gives for the current spectrum. Black or unusable spectra give 0s.
struct SpectrumEvaluation {
    XyPoint xy;
    double cct = 0.0;  // K
    double duv = 0.0;
    ColourRendering rendering;
    DominantWavelength dominant;  // against the equal-energy point; purity 0..1
    double peakWavelength = 0.0;  // nm
    double fwhm = 0.0;            // nm
};

// The evaluation half of a spectrometer: turns the current spectrum (counts with the dark taken
// off) into colour, wavelengths and radiometric values, through the pixel wavelengths and the
// lamp compensation. The calibrated spectral irradiance is E(p) = counts(p) x C(p) / (400 x t)
// in uW/cm^2/nm, which inverts the lamp calibration C(p) = 400 x t x E(p) / (R(p) - D(p)).
// Colour and wavelengths are taken from E (t does not change them). Everything that depends
// only on the pixel wavelengths and the compensation is worked out in Configure, so one
// evaluation allocates nothing. Not thread-safe on its own; the library that owns it
// serialises calls.
class SpectrumEvaluator {
  public:
    // Pixel wavelengths (nm, rising) and the compensation per pixel (Calibration.Spm). An empty
    // compensation means an uncalibrated spectrometer: C = 400 at every pixel, so E is counts
    // per ms; pixels beyond a shorter compensation count 0.
    void Configure(std::span<const double> wavelengths, std::span<const double> compensation);
    std::size_t PixelCount() const { return wavelengths_.size(); }

    // The current spectrum becomes these counts (dark already removed); missing pixels count 0.
    void SetCounts(std::span<const float> counts);
    // The current spectrum becomes spectrum - dark (a missing dark value counts 0).
    void LoadSpectrum(std::span<const double> spectrum, std::span<const double> dark);

    // x and y of the current spectrum become what ChromaticityX/Y answer.
    void UpdateColour();
    double ChromaticityX() const { return colour_.x; }
    double ChromaticityY() const { return colour_.y; }
    // quantity 0 IE (uW/cm^2), 1 LV (lx), 2 LE (lm/W); time: the integration time in ms.
    // 0 for another quantity or a time that is not positive.
    double RadiometricValue(int quantity, double time_ms) const;
    double PeakValue() const { return peakCounts_; }  // the highest count
    double SeparationWavelength() const;              // nm, see spectral_features.h
    // Rounded to step_nm (1 or 5); see dominant_wavelength.h.
    double DominantWavelength(double x, double y, int step_nm) const;

    // The full evaluation of the current spectrum.
    const SpectrumEvaluation& Evaluate();
    // The same, into the floats of the result that the station reads: 0 x, 1 y, 4 CCT,
    // 6 DeltaWL (FWHM, nm), 7 PUR (purity, %), 8 PWL (nm), 11 CRI (Ra).
    void Evaluate(EmissionResult& result);

  private:
    std::vector<double> wavelengths_;
    std::vector<double> scale_;      // C(p) / 400
    std::vector<double> trapezoid_;  // nm of the wavelength axis per pixel
    GridResampler resampler_;

    std::vector<double> counts_;
    std::vector<double> calibrated_;  // E(p) x t
    GridSpectrum grid_{};             // calibrated_ on the 1 nm grid
    Xyz xyz_;                         // of grid_
    double irradianceSum_ = 0.0;      // IE x t
    double peakCounts_ = 0.0;
    XyPoint colour_;
    SpectrumEvaluation evaluation_;

    void Recompute();
};

}  // namespace led
