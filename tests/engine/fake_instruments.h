/*
 * Records every instrument call the engine makes and answers it from scripts, so engine tests can
 * check exact call sequences without hardware. FakeInstruments serves as both the source-measure
 * library and the spectrometer library. Tests prime it through Script, SetDefault and
 * ScriptAcquisition, run the engine, then compare calls against expected strings. Each
 * value-returning override goes through Answer, which draws from scripted_ before defaults_, while
 * each acquisition draws the next entry of acquisitions_.
 */
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "instruments/smu_library.h"
#include "instruments/spectrometer_library.h"

namespace led::testing {

// A scripted stand-in for the unit and the spectrometer. Every call is recorded as text with
// its arguments, in order ("SmuMeasureVF(5,20,10)"); each operation that returns a value
// answers from its own queue of scripted values, then from its default (0 unless set).
class FakeInstruments : public SmuLibrary, public SpectrometerLibrary {
  public:
    // One acquisition's answer: the status code, one raw count placed at `rawPixel` (all others
    // 1000), and result floats by index.
    struct Acquisition {
        int status = 0;
        // Tests move this count across the raw limit, 60000 against 60000.5, to make a spectrum
        // good or bad.
        float peakRaw = 1000.0f;
        int rawPixel = 100;
        std::map<int, float> resultFloats;
    };

    // Queues answers for one operation, keyed by the bare operation name as it appears in calls.
    // Each call takes the front answer, so {50, 70} answers 50, then 70, then the default.
    void Script(const std::string& operation, std::vector<double> answers);
    // Sets the answer given once the operation's scripted queue is empty.
    void SetDefault(const std::string& operation, double answer);
    // Queues one acquisition; each acquisition the engine makes consumes the next one, in order.
    void ScriptAcquisition(Acquisition acquisition);

    // Public so tests can read it and clear it between cases. Numbers print compactly, as 12.5 or
    // 60, to match expected strings.
    std::vector<std::string> calls;

    // SmuLibrary
    int SmuReadPort(int port) override;
    void SmuWritePort(int port, int value) override;
    void SmuDelay(int micros) override;
    void SmuSourceOn(double volts, double milliamps) override;
    void SmuOutputOff(int channel, int settle) override;
    double SmuPolarityCheck(double volts, double milliamps, int delay_ms) override;
    bool SmuStatusFlag() override;
    void SmuSetPolarity(int polarity) override;
    void SmuSelectChannel(int channel) override;
    void SmuSelectPinGroup(int group) override;
    void SmuSetChannelCount(int count) override;
    double SmuMeasureIF(double volts, double milliamps, int delay_ms) override;
    double SmuMeasureIR(double volts, double milliamps, int delay_ms) override;
    double SmuMeasureVF(double volts, double milliamps, int delay_ms) override;
    double SmuMeasureVR(double volts, double milliamps, int delay_ms) override;
    double SmuMeasureTHY(double volts, double milliamps) override;
    double SmuMeasureDVF(double milliamps, int delay_ms) override;
    double SmuMeasureIV(int mixed, int gain, double volts, double milliamps, int delay_ms,
                        int mode) override;
    void SmuSourceAux(double volts, double milliamps, int channel) override;
    double SmuSelfCheck() override;
    double SmuHoldMeasureIF(int delay_ms) override;
    double SmuHoldMeasureIR(int delay_ms) override;
    double SmuHoldMeasureVF(int delay_ms) override;
    double SmuHoldMeasureVR(int delay_ms) override;
    void SmuSetMixDrive(double volts2, double volts3, double milliamps2,
                        double milliamps3) override;
    double SmuCalOffset(int vf, int point) override;
    double SmuCalPoint(int vf, int point) override;

    // SpectrometerLibrary
    void Configure(const SpectrometerSetup& setup) override;
    int Emission_Init() override;
    void Emission_DarkStorage_3LED(int chip, float time_ms, int averages, int boxcar,
                                   EmissionSpectrum& out) override;
    int Emission_GetData_3LED(int chip, float time_ms, int averages, int boxcar,
                              EmissionResult& result, EmissionSpectrum& spectrum) override;
    void LoadSpectrum(std::span<const double> spectrum, std::span<const double> dark) override;
    void UpdateColour() override;
    double GetChromaticityX() override;
    double GetChromaticityY() override;
    double GetRadiometricValue(int quantity, double time_ms) override;
    double GetPeakValue(int which) override;
    double GetSeparationWavelength(int a, int b) override;
    double DominantWavelength1nm(double x, double y) override;
    double DominantWavelength5nm(double x, double y) override;

  private:
    // Pops and returns the front of the operation's scripted queue if it has one, else returns its
    // default.
    double Answer(const std::string& operation);
    void Record(const std::string& operation, const std::vector<double>& arguments);

    // Per-operation answer queues, consumed front first.
    std::map<std::string, std::deque<double>> scripted_;
    std::map<std::string, double> defaults_;
    // Pending acquisitions, oldest first.
    std::deque<Acquisition> acquisitions_;
};

}  // namespace led::testing
