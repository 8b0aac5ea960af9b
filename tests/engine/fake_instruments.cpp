/*
 * Stands in for the source-measure unit and the spectrometer in tests. Each call is recorded as
 * "Name(arg,...)" in calls, and each reading is answered from a FIFO queue per operation, then
 * from that operation's default, then 0.0. Spectrometer data acquisitions take their next scripted
 * Acquisition and fill the spectrum with fixed, recognisable values. Script and SetDefault should
 * be called before the code under test runs, since answers are consumed as calls arrive.
 */
#include "fake_instruments.h"

#include "common/printf.h"

namespace led::testing {

// Appends to any answers already queued, so repeated Script calls for one operation are answered
// in the order given.
void FakeInstruments::Script(const std::string& operation, std::vector<double> answers) {
    std::deque<double>& queue = scripted_[operation];
    queue.insert(queue.end(), answers.begin(), answers.end());
}

// A default replaces any earlier one and answers every call once the scripted queue is empty.
void FakeInstruments::SetDefault(const std::string& operation, double answer) {
    defaults_[operation] = answer;
}

void FakeInstruments::ScriptAcquisition(Acquisition acquisition) {
    acquisitions_.push_back(std::move(acquisition));
}

// A scripted answer is used once; the default is reused on every call; with neither, the answer is
// 0.0.
double FakeInstruments::Answer(const std::string& operation) {
    std::deque<double>& queue = scripted_[operation];
    if (queue.empty()) {
        const auto found = defaults_.find(operation);
        return found == defaults_.end() ? 0.0 : found->second;
    }
    const double answer = queue.front();
    queue.pop_front();
    return answer;
}

void FakeInstruments::Record(const std::string& operation, const std::vector<double>& arguments) {
    std::string text = operation + "(";
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            text += ",";
        // Printed with %g, so whole numbers drop their decimals, e.g. 3.0 prints as 3. The
        // expected strings in the tests are written this way.
        text += Printf("%g", arguments[i]);
    }
    calls.push_back(text + ")");
}

int FakeInstruments::SmuReadPort(int port) {
    Record("SmuReadPort", {double(port)});
    // The answer is truncated to int.
    return static_cast<int>(Answer("SmuReadPort"));
}
void FakeInstruments::SmuWritePort(int port, int value) {
    Record("SmuWritePort", {double(port), double(value)});
}
void FakeInstruments::SmuDelay(int micros) {
    Record("SmuDelay", {double(micros)});
}
void FakeInstruments::SmuSourceOn(double volts, double milliamps) {
    Record("SmuSourceOn", {volts, milliamps});
}
void FakeInstruments::SmuOutputOff(int channel, int settle) {
    Record("SmuOutputOff", {double(channel), double(settle)});
}
double FakeInstruments::SmuPolarityCheck(double volts, double milliamps, int delay_ms) {
    Record("SmuPolarityCheck", {volts, milliamps, double(delay_ms)});
    return Answer("SmuPolarityCheck");
}
// Any non-zero answer is true; with nothing scripted and no default the flag is false.
bool FakeInstruments::SmuStatusFlag() {
    Record("SmuStatusFlag", {});
    return Answer("SmuStatusFlag") != 0.0;
}
void FakeInstruments::SmuSetPolarity(int polarity) {
    Record("SmuSetPolarity", {double(polarity)});
}
void FakeInstruments::SmuSelectChannel(int channel) {
    Record("SmuSelectChannel", {double(channel)});
}
void FakeInstruments::SmuSelectPinGroup(int group) {
    Record("SmuSelectPinGroup", {double(group)});
}
void FakeInstruments::SmuSetChannelCount(int count) {
    Record("SmuSetChannelCount", {double(count)});
}
double FakeInstruments::SmuMeasureIF(double volts, double milliamps, int delay_ms) {
    Record("SmuMeasureIF", {volts, milliamps, double(delay_ms)});
    return Answer("SmuMeasureIF");
}
double FakeInstruments::SmuMeasureIR(double volts, double milliamps, int delay_ms) {
    Record("SmuMeasureIR", {volts, milliamps, double(delay_ms)});
    return Answer("SmuMeasureIR");
}
double FakeInstruments::SmuMeasureVF(double volts, double milliamps, int delay_ms) {
    Record("SmuMeasureVF", {volts, milliamps, double(delay_ms)});
    return Answer("SmuMeasureVF");
}
double FakeInstruments::SmuMeasureVR(double volts, double milliamps, int delay_ms) {
    Record("SmuMeasureVR", {volts, milliamps, double(delay_ms)});
    return Answer("SmuMeasureVR");
}
double FakeInstruments::SmuMeasureTHY(double volts, double milliamps) {
    Record("SmuMeasureTHY", {volts, milliamps});
    return Answer("SmuMeasureTHY");
}
double FakeInstruments::SmuMeasureDVF(double milliamps, int delay_ms) {
    Record("SmuMeasureDVF", {milliamps, double(delay_ms)});
    return Answer("SmuMeasureDVF");
}
double FakeInstruments::SmuMeasureIV(int mixed, int gain, double volts, double milliamps,
                                     int delay_ms, int mode) {
    Record("SmuMeasureIV",
           {double(mixed), double(gain), volts, milliamps, double(delay_ms), double(mode)});
    return Answer("SmuMeasureIV");
}
void FakeInstruments::SmuSourceAux(double volts, double milliamps, int channel) {
    Record("SmuSourceAux", {volts, milliamps, double(channel)});
}
double FakeInstruments::SmuSelfCheck() {
    Record("SmuSelfCheck", {});
    return Answer("SmuSelfCheck");
}
double FakeInstruments::SmuHoldMeasureIF(int delay_ms) {
    Record("SmuHoldMeasureIF", {double(delay_ms)});
    return Answer("SmuHoldMeasureIF");
}
double FakeInstruments::SmuHoldMeasureIR(int delay_ms) {
    Record("SmuHoldMeasureIR", {double(delay_ms)});
    return Answer("SmuHoldMeasureIR");
}
double FakeInstruments::SmuHoldMeasureVF(int delay_ms) {
    Record("SmuHoldMeasureVF", {double(delay_ms)});
    return Answer("SmuHoldMeasureVF");
}
double FakeInstruments::SmuHoldMeasureVR(int delay_ms) {
    Record("SmuHoldMeasureVR", {double(delay_ms)});
    return Answer("SmuHoldMeasureVR");
}
void FakeInstruments::SmuSetMixDrive(double volts2, double volts3, double milliamps2,
                                     double milliamps3) {
    Record("SmuSetMixDrive", {volts2, volts3, milliamps2, milliamps3});
}
double FakeInstruments::SmuCalOffset(int vf, int point) {
    Record("SmuCalOffset", {double(vf), double(point)});
    return Answer("SmuCalOffset");
}
double FakeInstruments::SmuCalPoint(int vf, int point) {
    Record("SmuCalPoint", {double(vf), double(point)});
    return Answer("SmuCalPoint");
}

// Only the call is recorded; the setup itself is ignored.
void FakeInstruments::Configure(const SpectrometerSetup&) {
    Record("Configure", {});
}
int FakeInstruments::Emission_Init() {
    Record("Emission_Init", {});
    return static_cast<int>(Answer("Emission_Init"));
}
void FakeInstruments::Emission_DarkStorage_3LED(int chip, float time_ms, int averages, int boxcar,
                                                EmissionSpectrum& out) {
    // The dark depends on the chip: chip 0 at pixel 2 gives 1 + 0.002 = 1.002.
    Record("Emission_DarkStorage_3LED", {double(chip), time_ms, double(averages), double(boxcar)});
    // A recognisable dark per chip: chip + 1 plus a thousandth per pixel.
    out.pixelCount = kMaxPixels;
    for (int p = 0; p < kMaxPixels; ++p)
        out.spectrum[p] = float(chip + 1) + float(p) * 0.001f;
}
int FakeInstruments::Emission_GetData_3LED(int chip, float time_ms, int averages, int boxcar,
                                           EmissionResult& result, EmissionSpectrum& spectrum) {
    Record("Emission_GetData_3LED", {double(chip), time_ms, double(averages), double(boxcar)});
    Acquisition acquisition;
    // With no scripted acquisition a default-constructed one is used.
    if (!acquisitions_.empty()) {
        acquisition = acquisitions_.front();
        acquisitions_.pop_front();
    }
    // A negative status returns before any output is written, so result and spectrum keep their
    // previous contents.
    if (acquisition.status < 0)
        return acquisition.status;
    spectrum.pixelCount = kMaxPixels;
    for (int p = 0; p < kMaxPixels; ++p) {
        // Wavelengths rise by 0.25 per pixel from 340, the spectrum repeats every 512 pixels, and
        // every raw value is 1000 except one pixel, which is set from rawPixel and peakRaw.
        spectrum.wavelength[p] = 340.0f + 0.25f * float(p);
        spectrum.spectrum[p] = float(p % 512);
        spectrum.raw[p] = 1000.0f;
    }
    spectrum.raw[acquisition.rawPixel] = acquisition.peakRaw;
    // Results not named in resultFloats are 0.
    result.values.fill(0.0f);
    for (const auto& [index, value] : acquisition.resultFloats)
        result.values[index] = value;
    return acquisition.status;
}
void FakeInstruments::LoadSpectrum(std::span<const double> spectrum, std::span<const double> dark) {
    // Only the two lengths are recorded, not the sample values.
    Record("LoadSpectrum", {double(spectrum.size()), double(dark.size())});
}
void FakeInstruments::UpdateColour() {
    Record("UpdateColour", {});
}
double FakeInstruments::GetChromaticityX() {
    Record("GetChromaticityX", {});
    return Answer("GetChromaticityX");
}
double FakeInstruments::GetChromaticityY() {
    Record("GetChromaticityY", {});
    return Answer("GetChromaticityY");
}
double FakeInstruments::GetRadiometricValue(int quantity, double time_ms) {
    Record("GetRadiometricValue", {double(quantity), time_ms});
    return Answer("GetRadiometricValue");
}
double FakeInstruments::GetPeakValue(int which) {
    Record("GetPeakValue", {double(which)});
    return Answer("GetPeakValue");
}
double FakeInstruments::GetSeparationWavelength(int a, int b) {
    Record("GetSeparationWavelength", {double(a), double(b)});
    return Answer("GetSeparationWavelength");
}
double FakeInstruments::DominantWavelength1nm(double x, double y) {
    Record("DominantWavelength1nm", {x, y});
    return Answer("DominantWavelength1nm");
}
double FakeInstruments::DominantWavelength5nm(double x, double y) {
    Record("DominantWavelength5nm", {x, y});
    return Answer("DominantWavelength5nm");
}

}  // namespace led::testing
