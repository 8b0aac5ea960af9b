/*
 * Turns raw spectrometer counts into calibrated irradiance, colour, wavelength and radiometric
 * values. Configure must run first: it fixes the pixel count and precomputes the per-pixel scale,
 * trapezoid weights and resampler. After that, SetCounts or LoadSpectrum replaces the counts, and
 * Recompute refreshes every value derived from them. Those derived values are the scaled spectrum,
 * its integral, the peak count, the 1 nm grid and XYZ. UpdateColour and Evaluate then read those
 * cached values, so the queries reflect whichever spectrum was loaded last.
 */
#include "instruments/spectrum_evaluator.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "instruments/colorimetry/cct.h"
#include "instruments/colorimetry/radiometry.h"
#include "instruments/colorimetry/spectral_features.h"

namespace led {
namespace {

// C(p) = 400 x t x E(p) / (R(p) - D(p)) holds the factor 400 of the lamp calibration.
constexpr double kCalibrationFactor = 400.0;

}  // namespace

void SpectrumEvaluator::Configure(std::span<const double> wavelengths,
                                  std::span<const double> compensation) {
    const std::size_t n = wavelengths.size();
    wavelengths_.assign(wavelengths.begin(), wavelengths.end());
    // With no compensation every scale is 1, matching C = 400. Otherwise pixels the compensation
    // does not reach stay 0, and a pixel with C = 800 gets scale 2.
    scale_.assign(n, compensation.empty() ? 1.0 : 0.0);
    for (std::size_t p = 0; p < n && p < compensation.size(); ++p) {
        scale_[p] = compensation[p] / kCalibrationFactor;
    }
    // Both depend only on the wavelengths, so building them here keeps Recompute free of
    // allocation.
    trapezoid_ = TrapezoidWeights(wavelengths_);
    resampler_ = GridResampler(wavelengths_);
    counts_.assign(n, 0.0);
    calibrated_.assign(n, 0.0);
    // Keeps every derived value consistent with the zeroed counts, so queries right after
    // Configure give 0s.
    Recompute();
}

void SpectrumEvaluator::SetCounts(std::span<const float> counts) {
    // counts_ was sized by Configure, so extra input is dropped, and before Configure nothing is
    // kept.
    const std::size_t given = std::min(counts.size(), counts_.size());
    std::copy_n(counts.begin(), given, counts_.begin());
    std::fill(counts_.begin() + given, counts_.end(), 0.0);
    Recompute();
}

void SpectrumEvaluator::LoadSpectrum(std::span<const double> spectrum,
                                     std::span<const double> dark) {
    for (std::size_t p = 0; p < counts_.size(); ++p) {
        // Dark is subtracted per pixel and may leave negatives: spectrum 1200 with dark 200 gives
        // 1000.
        counts_[p] = (p < spectrum.size() ? spectrum[p] : 0.0) - (p < dark.size() ? dark[p] : 0.0);
    }
    Recompute();
}

void SpectrumEvaluator::Recompute() {
    // calibrated_ = counts x C/400, which is E x t.
    std::transform(counts_.begin(), counts_.end(), scale_.begin(), calibrated_.begin(),
                   std::multiplies<>());
    // reduce and transform_reduce may sum in any order, which lets them run in parallel lanes.
    irradianceSum_ =
        std::transform_reduce(calibrated_.begin(), calibrated_.end(), trapezoid_.begin(), 0.0);
    // The peak is taken from raw counts, not calibrated values; seeding with the first count means
    // no lowest value is needed.
    peakCounts_ = counts_.empty() ? 0.0
                                  : std::reduce(counts_.begin() + 1, counts_.end(), counts_[0],
                                                [](double a, double b) { return std::max(a, b); });
    // XYZ is computed from E x t, so RadiometricValue divides by the time afterwards.
    resampler_.Resample(calibrated_, grid_);
    xyz_ = Tristimulus(grid_);
}

void SpectrumEvaluator::UpdateColour() {
    colour_ = ChromaticityXy(xyz_);
}

double SpectrumEvaluator::RadiometricValue(int quantity, double time_ms) const {
    // The negated test also rejects NaN times.
    if (!(time_ms > 0.0))
        return 0.0;
    // irradianceSum_ holds IE x t: a sum of 500 at 10 ms gives 50 uW/cm^2.
    const double ie = irradianceSum_ / time_ms;
    const double lv = IlluminanceFromY(xyz_.Y / time_ms);
    // Any int outside the three enumerators falls through to 0.
    switch (static_cast<RadiometricQuantity>(quantity)) {
        case RadiometricQuantity::IE:
            return ie;
        case RadiometricQuantity::LV:
            return lv;
        case RadiometricQuantity::LE:
            return LuminousEfficacy(lv, ie);
    }
    return 0.0;
}

double SpectrumEvaluator::SeparationWavelength() const {
    // The peak is searched again on each call, from the current calibrated spectrum.
    return led::SeparationWavelength(wavelengths_, calibrated_, trapezoid_,
                                     FindPeak(wavelengths_, calibrated_));
}

double SpectrumEvaluator::DominantWavelength(double x, double y, int step_nm) const {
    // Works on the chromaticity passed in, not on the current spectrum.
    return RoundWavelength(FindDominantWavelength({x, y}).wavelengthNm, step_nm);
}

const SpectrumEvaluation& SpectrumEvaluator::Evaluate() {
    // Refreshes colour_ first, so ChromaticityX/Y agree with the evaluation afterwards.
    UpdateColour();
    SpectrumEvaluation& e = evaluation_;
    e.xy = colour_;
    const CctDuv cct = CctFromUv(ChromaticityUv(xyz_));
    e.cct = cct.cct;
    e.duv = cct.duv;
    e.rendering = ColourRenderingOf(grid_, cct.cct);
    e.dominant = FindDominantWavelength(e.xy);
    const SpectralPeak peak = FindPeak(wavelengths_, calibrated_);
    e.peakWavelength = peak.wavelengthNm;
    e.fwhm = FullWidthHalfMax(wavelengths_, calibrated_, peak);
    // Returns the member evaluation_, which the next Evaluate overwrites.
    return e;
}

void SpectrumEvaluator::Evaluate(EmissionResult& result) {
    const SpectrumEvaluation& e = Evaluate();
    result.values[EmissionResult::kX] = static_cast<float>(e.xy.x);
    result.values[EmissionResult::kY] = static_cast<float>(e.xy.y);
    result.values[EmissionResult::kCct] = static_cast<float>(e.cct);
    result.values[EmissionResult::kDeltaWl] = static_cast<float>(e.fwhm);
    // Purity is 0..1, so it is scaled to percent: 0.85 becomes 85.
    result.values[EmissionResult::kPurity] = static_cast<float>(100.0 * e.dominant.purity);
    result.values[EmissionResult::kPeakWl] = static_cast<float>(e.peakWavelength);
    result.values[EmissionResult::kCri] = static_cast<float>(e.rendering.Ra);
}

}  // namespace led
