/*
 * Models the simulated spectrometer per pixel. PixelWavelengths evaluates the calibration
 * polynomial and RelativeResponsivity shapes sensitivity by wavelength. MakeDetectorPixels
 * combines both with each pixel's wavelength span into counts per irradiance, and adds a fixed
 * dark offset and dark rate.
 */
#include "instruments/sim/detector_model.h"

#include <algorithm>
#include <cmath>

#include "instruments/sim/random_draws.h"

namespace led {
namespace {

constexpr uint64_t kDetectorPattern = 0x5350454354524Full;
constexpr double kDarkPatternCounts = 15.0;
constexpr double kDarkRatePattern = 0.2;

}  // namespace

std::vector<double> PixelWavelengths(const PixelPolynomial& polynomial) {
    // A negative pixel count gives an empty vector instead of a huge allocation.
    std::vector<double> wavelengths(std::max(polynomial.pixels, 0));
    for (std::size_t p = 0; p < wavelengths.size(); ++p) {
        const double x = static_cast<double>(p);
        // Horner form: with the default polynomial, pixel 1000 maps to 340 + 354.2 - 8 = 686.2 nm.
        wavelengths[p] = ((polynomial.third * x + polynomial.second) * x + polynomial.first) * x +
                         polynomial.intercept;
    }
    return wavelengths;
}

double RelativeResponsivity(double nm) {
    if (!(nm > 300.0)) {
        return 0.0;
    }
    const double silicon =
        (1.0 - std::exp(-(nm - 300.0) / 120.0)) / (1.0 + std::exp((nm - 980.0) / 40.0));
    const double blaze = std::log(nm / 500.0) / 0.45;
    const double grating = std::exp(-blaze * blaze);
    // Scaled so that the best wavelength (near 538 nm) gives 1.
    return silicon * grating / 0.83983;
}

DetectorPixels MakeDetectorPixels(std::span<const double> wavelengths) {
    const std::size_t n = wavelengths.size();
    DetectorPixels pixels{std::vector<float>(n), std::vector<float>(n), std::vector<float>(n)};
    // The noise source starts from a constant seed and takes two normals per pixel in order, so
    // the dark values depend only on the pixel index.
    FastNoise pattern(kDetectorPattern);
    for (std::size_t p = 0; p < n; ++p) {
        const double next = p + 1 < n ? wavelengths[p + 1] : wavelengths[p];
        const double previous = p > 0 ? wavelengths[p - 1] : wavelengths[p];
        // Interior pixels use half the distance between their neighbours; end pixels use the
        // one-sided distance. For example, neighbours at 500.0 and 500.7 nm give 0.35 nm, a factor
        // of 0.35 / 0.34 ≈ 1.03. A lone pixel gets zero.
        const double span = n > 1 ? (next - previous) / (p > 0 && p + 1 < n ? 2.0 : 1.0) : 0.0;
        // Pixels whose wavelengths do not rise (or are not numbers) see no light.
        const double dispersion = span > 0.0 ? span / kNominalDispersionNm : 0.0;
        const double counts = kPeakCountsPerMs * RelativeResponsivity(wavelengths[p]) * dispersion;
        // A non-finite product, such as one from a NaN wavelength, is stored as zero response.
        pixels.countsPerIrradiance[p] = std::isfinite(counts) ? static_cast<float>(counts) : 0.0f;
        pixels.darkOffset[p] =
            static_cast<float>(kDarkOffsetCounts + kDarkPatternCounts * pattern.Normal());
        pixels.darkPerMs[p] =
            static_cast<float>(kDarkCountsPerMs * (1.0 + kDarkRatePattern * pattern.Normal()));
    }
    return pixels;
}

}  // namespace led
