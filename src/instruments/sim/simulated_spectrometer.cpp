/*
 * Simulates a spectrometer that reads the light of the fixture's lit LED chips and standard lamp.
 * Each acquisition first builds a per-pixel count rate in FillRate, which combines the lamp's
 * cached rate with each chip's flux times a chip response cached per LED. Acquire then turns that
 * rate into noisy, clipped raw counts and a boxcar-smoothed spectrum. Dark storage and data calls
 * share one mutex that also guards the pixel grid, darks and evaluator; the simulated integration
 * time is slept only after that lock is released. Colour and radiometric getters delegate to the
 * evaluator that the last data call filled.
 */
#include "instruments/sim/simulated_spectrometer.h"

#include <algorithm>
#include <cmath>

#include "instruments/sim/standard_lamp.h"

namespace led {
namespace {

constexpr float kMaxIntegrationMs = 60000.0f;

bool ValidChip(int chip) {
    return chip >= 0 && chip < 3;
}

// Each output pixel is the mean of the pixels within `half` on either side (fewer at the ends).
void Boxcar(const std::array<float, kMaxPixels>& in, int n, int half,
            std::array<float, kMaxPixels>& out) {
    // The half-width is clamped so a full window fits in n pixels. For n = 5 a half of 4 becomes
    // 2, and for n ≤ 2 smoothing is off.
    half = std::clamp(half, 0, std::max((n - 1) / 2, 0));
    if (half == 0) {
        std::copy_n(in.begin(), n, out.begin());
        return;
    }
    double sum = 0.0;
    for (int p = 0; p < half; ++p) {
        sum += in[p];
    }
    // Example n = 5, half = 1: out[0] = (in0+in1)/2 and out[1] = (in0+in1+in2)/3.
    for (int p = 0; p <= half; ++p) {  // the window grows at the start
        sum += in[p + half];
        out[p] = static_cast<float>(sum / (p + half + 1));
    }
    const double width = 1.0 / (2 * half + 1);
    for (int p = half + 1; p < n - half; ++p) {
        sum += in[p + half] - in[p - half - 1];
        out[p] = static_cast<float>(sum * width);
    }
    // Continuing n = 5, half = 1: the middle loop fills out[2] and out[3], and here out[4] =
    // (in3+in4)/2. Starting at half+1 keeps this loop from redoing pixels the growing loop already
    // wrote.
    for (int p = std::max(n - half, half + 1); p < n; ++p) {  // and shrinks at the end
        sum -= in[p - half - 1];
        out[p] = static_cast<float>(sum / (n - p + half));
    }
}

}  // namespace

SimulatedSpectrometer::SimulatedSpectrometer(std::shared_ptr<VirtualFixture> fixture,
                                             std::shared_ptr<Clock> clock, uint64_t noiseSeed)
    : fixture_(std::move(fixture)), clock_(std::move(clock)), noise_(noiseSeed) {
    // Starts on the default pixel polynomial with no compensation, so acquisitions work before
    // Configure is called.
    const std::vector<double> wavelengths = PixelWavelengths(PixelPolynomial{});
    SetPixelWavelengths(wavelengths);
    evaluator_.Configure(wavelengths_, {});
}

void SimulatedSpectrometer::Configure(const SpectrometerSetup& setup) {
    std::lock_guard lock(mutex_);
    if (setup.wavelengths.empty()) {
        SetPixelWavelengths(PixelWavelengths(PixelPolynomial{}));
    } else {
        const std::size_t n = std::min<std::size_t>(setup.wavelengths.size(), kMaxPixels);
        SetPixelWavelengths(std::span(setup.wavelengths).first(n));
    }
    evaluator_.Configure(wavelengths_, setup.compensation);
    // SetPixelWavelengths has just zeroed the darks, so they are filled afterwards. Pixels beyond
    // a chip's given dark vector get 0.
    for (int chip = 0; chip < 3; ++chip) {
        const std::vector<double>& dark = setup.darks[chip];
        for (std::size_t p = 0; p < wavelengths_.size(); ++p) {
            darks_[chip][p] = p < dark.size() ? static_cast<float>(dark[p]) : 0.0f;
        }
    }
}

void SimulatedSpectrometer::SetPixelWavelengths(std::span<const double> wavelengths) {
    wavelengths_.assign(wavelengths.begin(), wavelengths.end());
    const std::size_t n = wavelengths_.size();
    sampler_ = EmissionSampler(wavelengths_);
    detector_ = MakeDetectorPixels(wavelengths_);
    lampCountsPerMs_.resize(n);
    for (std::size_t p = 0; p < n; ++p) {
        const float counts = detector_.countsPerIrradiance[p];
        // The lamp's rate per ms is computed once per pixel grid; pixels with no detector response
        // stay at zero.
        lampCountsPerMs_[p] =
            counts > 0.0f ? static_cast<float>(StandardLampIrradiance(wavelengths_[p]) * counts)
                          : 0.0f;
    }
    for (auto& dark : darks_) {
        dark.assign(n, 0.0f);
    }
    for (auto& response : chipResponse_) {
        response.assign(n, 0.0f);
    }
    chipResponseReady_.fill(false);
    // Resetting the cached LED forces FillRate to rebuild every chip response on the new grid.
    responseLed_.reset();
    rate_.assign(n, 0.0f);
}

int SimulatedSpectrometer::Emission_Init() {
    return fixture_->SpectrometerInitCode();
}

void SimulatedSpectrometer::FillRate() {
    struct Light {
        std::shared_ptr<const SimLed> led;
        std::array<double, 3> amps;
        bool lamp;
    };
    // Takes one consistent snapshot of the LED, its chip currents and the lamp under the fixture's
    // lock. The spectral work then runs outside that lock.
    const Light light = fixture_->WithState([](VirtualFixture::State& s) {
        return Light{s.led, LitChipAmps(*s.led, s.unit), s.lampLit};
    });
    // The response cache is keyed by the LED object's identity, so swapping in another LED, even
    // an equal one, rebuilds it.
    if (light.led != responseLed_) {
        responseLed_ = light.led;
        chipResponseReady_.fill(false);
    }
    const std::size_t n = wavelengths_.size();
    if (light.lamp) {
        std::copy(lampCountsPerMs_.begin(), lampCountsPerMs_.end(), rate_.begin());
    } else {
        std::fill(rate_.begin(), rate_.end(), 0.0f);
    }
    for (int k = 0; k < light.led->chipCount; ++k) {
        const float flux = static_cast<float>(ChipFluxMw(light.led->chips[k], light.amps[k]));
        // Unlit chips add nothing and leave their response uncomputed until they first emit.
        if (flux <= 0.0f) {
            continue;
        }
        std::vector<float>& response = chipResponse_[k];
        if (!chipResponseReady_[k]) {
            const EmissionGrid& emission = light.led->chips[k].emission;
            for (std::size_t p = 0; p < n; ++p) {
                response[p] = static_cast<float>(kOpticalCouplingPerCm2) *
                              sampler_.At(emission, p) * detector_.countsPerIrradiance[p];
            }
            chipResponseReady_[k] = true;
        }
        for (std::size_t p = 0; p < n; ++p) {
            rate_[p] += flux * response[p];
        }
    }
}

bool SimulatedSpectrometer::Acquire(float time_ms, int averages, int boxcar,
                                    EmissionSpectrum& out) {
    // The negated comparison also rejects NaN. Integration times over 60 s fail, and out is then
    // left untouched.
    if (!(time_ms > 0.0f) || time_ms > kMaxIntegrationMs) {
        return false;
    }
    FillRate();
    const int n = static_cast<int>(wavelengths_.size());
    // Averaging divides the noise by √averages; for example, 4 averages halve it. A value below 1
    // counts as 1.
    const float noiseScale = 1.0f / std::sqrt(static_cast<float>(std::max(averages, 1)));
    const float readVariance = static_cast<float>(kReadNoiseCounts * kReadNoiseCounts);
    const float gain = static_cast<float>(kCountsPerElectron);
    const float* normal = NormalTable::Instance().Run(noise_.Next());
    out.pixelCount = n;
    for (int p = 0; p < n; ++p) {
        const float signal = (rate_[p] + detector_.darkPerMs[p]) * time_ms;
        const float mean = signal + detector_.darkOffset[p];
        // Read noise and shot noise (gain × signal) add in variance.
        const float sd = std::sqrt(readVariance + gain * signal) * noiseScale;
        const float value = std::clamp(mean + sd * normal[p], 0.0f, kFullScaleCounts);
        // A mean at or above full scale reads exactly full scale, so saturation shows no noise.
        out.raw[p] = mean >= kFullScaleCounts ? kFullScaleCounts : value;
        out.wavelength[p] = static_cast<float>(wavelengths_[p]);
    }
    // Pixels past n are zeroed so nothing from a previous acquisition with more pixels remains.
    std::fill(out.raw.begin() + n, out.raw.end(), 0.0f);
    std::fill(out.wavelength.begin() + n, out.wavelength.end(), 0.0f);
    std::fill(out.spectrum.begin() + n, out.spectrum.end(), 0.0f);
    Boxcar(out.raw, n, boxcar, out.spectrum);
    return true;
}

void SimulatedSpectrometer::WaitFor(float time_ms, int averages) {
    // Sleeps integration time × averages; for example, 20 ms × 3 gives 60000 µs.
    clock_->SleepMicros(
        std::llround(static_cast<double>(time_ms) * 1000.0 * std::max(averages, 1)));
}

void SimulatedSpectrometer::Emission_DarkStorage_3LED(int chip, float time_ms, int averages,
                                                      int boxcar, EmissionSpectrum& out) {
    {
        std::lock_guard lock(mutex_);
        // On a bad chip index or time the call returns at once, without storing a dark or
        // sleeping.
        if (!ValidChip(chip) || !Acquire(time_ms, averages, boxcar, out)) {
            return;
        }
        // The smoothed spectrum, not the raw one, becomes this chip's dark, matching what GetData
        // subtracts it from.
        std::copy_n(out.spectrum.begin(), out.pixelCount, darks_[chip].begin());
    }
    WaitFor(time_ms, averages);
}

int SimulatedSpectrometer::Emission_GetData_3LED(int chip, float time_ms, int averages, int boxcar,
                                                 EmissionResult& result,
                                                 EmissionSpectrum& spectrum) {
    {
        std::lock_guard lock(mutex_);
        if (!ValidChip(chip) || !Acquire(time_ms, averages, boxcar, spectrum)) {
            return -1;
        }
        const std::vector<float>& dark = darks_[chip];
        for (int p = 0; p < spectrum.pixelCount; ++p) {
            // Subtracts the chip's stored dark, which is zero until a dark has been stored or
            // configured.
            spectrum.spectrum[p] -= dark[p];
        }
        evaluator_.SetCounts(std::span(spectrum.spectrum.data(), spectrum.pixelCount));
        // The colour and radiometric getters below read what this evaluation leaves in the
        // evaluator.
        evaluator_.Evaluate(result);
    }
    WaitFor(time_ms, averages);
    return 0;
}

void SimulatedSpectrometer::LoadSpectrum(std::span<const double> spectrum,
                                         std::span<const double> dark) {
    std::lock_guard lock(mutex_);
    evaluator_.LoadSpectrum(spectrum, dark);
}

void SimulatedSpectrometer::UpdateColour() {
    std::lock_guard lock(mutex_);
    evaluator_.UpdateColour();
}

double SimulatedSpectrometer::GetChromaticityX() {
    std::lock_guard lock(mutex_);
    return evaluator_.ChromaticityX();
}

double SimulatedSpectrometer::GetChromaticityY() {
    std::lock_guard lock(mutex_);
    return evaluator_.ChromaticityY();
}

double SimulatedSpectrometer::GetRadiometricValue(int quantity, double time_ms) {
    std::lock_guard lock(mutex_);
    return evaluator_.RadiometricValue(quantity, time_ms);
}

// The argument is not used; the peak comes from the evaluator's current data.
double SimulatedSpectrometer::GetPeakValue(int) {
    std::lock_guard lock(mutex_);
    return evaluator_.PeakValue();
}

double SimulatedSpectrometer::GetSeparationWavelength(int, int) {
    std::lock_guard lock(mutex_);
    return evaluator_.SeparationWavelength();
}

double SimulatedSpectrometer::DominantWavelength1nm(double x, double y) {
    std::lock_guard lock(mutex_);
    return evaluator_.DominantWavelength(x, y, 1);
}

double SimulatedSpectrometer::DominantWavelength5nm(double x, double y) {
    std::lock_guard lock(mutex_);
    return evaluator_.DominantWavelength(x, y, 5);
}

}  // namespace led
