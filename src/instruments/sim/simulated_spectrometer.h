#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <vector>

#include "common/clock.h"
#include "instruments/sim/detector_model.h"
#include "instruments/sim/optical_path.h"
#include "instruments/sim/virtual_fixture.h"
#include "instruments/spectrometer_library.h"
#include "instruments/spectrum_evaluator.h"

namespace led {

// The spectrometer of the virtual fixture. It sees what the lit chips of the LED in the test
// position emit (and the standard lamp when that is lit), through the detector's responsivity:
// raw counts = light x responsivity x time + dark offset + dark current x time, with shot and
// read noise falling with the square root of the averages, clipped to 16 bits. The spectrum is
// the raw counts smoothed by a boxcar over `boxcar` pixels on each side, minus the chip's stored
// dark. An acquisition fails (-1) for a chip outside 0..2 or a time that is not above 0 or is
// above 60 s. Integration time x averages pass on the clock, outside the lock.
class SimulatedSpectrometer final : public SpectrometerLibrary {
  public:
    SimulatedSpectrometer(std::shared_ptr<VirtualFixture> fixture, std::shared_ptr<Clock> clock,
                          uint64_t noiseSeed);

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
    std::mutex mutex_;
    std::shared_ptr<VirtualFixture> fixture_;
    std::shared_ptr<Clock> clock_;
    FastNoise noise_;
    SpectrumEvaluator evaluator_;

    std::vector<double> wavelengths_;
    EmissionSampler sampler_{{}};
    DetectorPixels detector_;
    std::vector<float> lampCountsPerMs_;
    std::array<std::vector<float>, 3> darks_;

    // Counts per ms per mW of each chip of the LED last seen, made when a chip is first lit.
    std::shared_ptr<const SimLed> responseLed_;
    std::array<std::vector<float>, 3> chipResponse_;
    std::array<bool, 3> chipResponseReady_{};
    std::vector<float> rate_;

    void SetPixelWavelengths(std::span<const double> wavelengths);
    // Fills raw counts and the smoothed counts (into out.spectrum, dark not yet removed).
    bool Acquire(float time_ms, int averages, int boxcar, EmissionSpectrum& out);
    void FillRate();
    void WaitFor(float time_ms, int averages);
};

}  // namespace led
