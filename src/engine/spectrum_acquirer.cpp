/*
 * Drives the source meter and the spectrometer to take one spectrum, either of a single chip or of
 * all three chips lit together. The spectrometer's result and spectrum records are kept for the
 * optical items, which read them through Result. Each acquisition lights the chips at their
 * keep-light drive, waits the keep-light delay and acquires into the shared records. Keep then
 * turns those records into the chip's plot and its good flag. Every acquisition overwrites the
 * records, so Result reflects the last one.
 */
#include "engine/spectrum_acquirer.h"

#include <algorithm>

#include "engine/delay_micros.h"

namespace led {
namespace {

float ChipIntegrationTime(double ms) {
    const float time = static_cast<float>(ms);
    // The test is a negated >= so that a NaN, which fails every comparison, also falls to the
    // minimum. For example, 0.05 gives 0.1 and 75 gives 60.
    if (!(time >= kMinChipIntegrationMs))
        return kMinChipIntegrationMs;  // also a NaN time
    return std::min(time, kMaxChipIntegrationMs);
}

}  // namespace

// Allocated once in the constructor and reused by every acquisition; the header only declares it.
struct SpectrumAcquirer::Records {
    EmissionResult result;
    EmissionSpectrum spectrum;
};

SpectrumAcquirer::SpectrumAcquirer(SmuLibrary& smu, SpectrometerLibrary& spectrometer,
                                   const Recipe& recipe)
    : smu_(smu),
      spectrometer_(spectrometer),
      recipe_(recipe),
      records_(std::make_unique<Records>()) {}

SpectrumAcquirer::~SpectrumAcquirer() = default;

const EmissionResult& SpectrumAcquirer::Result() const {
    return records_->result;
}

bool SpectrumAcquirer::AcquireChip(int chip, ChipMeasurement& into) {
    const ChipSetup& setup = recipe_.chips[static_cast<size_t>(chip)];
    smu_.SmuSourceOn(setup.KeepLightVoltage, setup.KeepLightCurrent);
    smu_.SmuDelay(DelayMicros(setup.KeepLightDelay));
    const int status = spectrometer_.Emission_GetData_3LED(
        chip, ChipIntegrationTime(setup.IntegrationTime), recipe_.intSampleAverage, kTestBoxcar,
        records_->result, records_->spectrum);
    // Keep runs before the status test, so a failed acquisition is still marked taken, with an
    // empty plot and not good.
    const bool good = Keep(status, into);
    if (status < 0)
        return false;  // a failed acquisition returns at once
    smu_.SmuOutputOff(1, 0);
    return good;
}

bool SpectrumAcquirer::AcquireMixed(ChipMeasurement& chip1) {
    const ChipSetup& c1 = recipe_.chips[0];
    const ChipSetup& c2 = recipe_.chips[1];
    const ChipSetup& c3 = recipe_.chips[2];
    smu_.SmuSourceOn(c1.KeepLightVoltage, c1.KeepLightCurrent);
    // Chip 1 drives the main output, and chips 2 and 3 drive the auxiliary channels 2 and 3 once
    // three channels are set.
    smu_.SmuSetChannelCount(3);
    smu_.SmuSourceAux(c2.KeepLightVoltage, c2.KeepLightCurrent, 2);
    smu_.SmuSourceAux(c3.KeepLightVoltage, c3.KeepLightCurrent, 3);
    smu_.SmuDelay(DelayMicros(c1.KeepLightDelay));
    const int status = spectrometer_.Emission_GetData_3LED(
        0, static_cast<float>(c1.IntegrationTime), recipe_.intSampleAverage, kTestBoxcar,
        records_->result, records_->spectrum);
    const bool good = Keep(status, chip1);
    // The mixed spectrum is kept in chip 1's record but marked as not colour-evaluated.
    chip1.colourEvaluated = false;
    LampOff();
    return good;
}

void SpectrumAcquirer::LampOff() {
    smu_.SmuSourceAux(0.0, 0.0, 2);
    smu_.SmuSourceAux(0.0, 0.0, 3);
    smu_.SmuOutputOff(1, 0);
    smu_.SmuDelay(0);
}

bool SpectrumAcquirer::Keep(int status, ChipMeasurement& into) {
    into.spectrumTaken = true;
    into.plot = {};
    if (status < 0) {
        into.spectrumGood = false;
        return false;
    }
    const EmissionSpectrum& spectrum = records_->spectrum;
    const int pixels = std::clamp(spectrum.pixelCount, 0, kMaxPixels);
    bool saturated = false;
    double peak = 0.0;
    for (int p = 0; p < pixels; ++p) {
        // A single raw pixel above kSaturationCounts makes the whole spectrum not good. The peak
        // starts at 0, so a spectrum with no positive value shows a peak of 0.
        saturated = saturated || spectrum.raw[p] > kSaturationCounts;
        peak = std::max(peak, static_cast<double>(spectrum.spectrum[p]));
    }
    // The plot keeps every kPlotStride-th pixel, starting from pixel 0.
    for (int i = 0; i * kPlotStride < pixels; ++i) {
        into.plot.values[i] = spectrum.spectrum[i * kPlotStride];
        into.plot.wavelengths[i] = spectrum.wavelength[i * kPlotStride];
    }
    into.plot.peak = peak;
    into.spectrumGood = !saturated;
    return into.spectrumGood;
}

}  // namespace led
