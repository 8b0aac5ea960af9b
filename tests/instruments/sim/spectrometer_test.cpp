// The simulated spectrometer and the standard-lamp calibration of the virtual fixture.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numeric>
#include <thread>

#include "instruments/colorimetry/cct.h"
#include "instruments/sim/detector_model.h"
#include "instruments/sim/optical_path.h"
#include "instruments/sim/standard_lamp.h"
#include "sim_bench.h"

namespace led {
namespace {

// Tests the simulated spectrometer against the virtual fixture and its standard lamp. Before each
// test, the fixture is calibrated with the lamp at kLampTime. The spectrometer is then configured
// with the pixel wavelengths, the resulting compensation and fixture darks, and Acquire fills the
// shared result and spectrum buffers. The cases cover white-LED CCT and saturation, per-chip dark
// subtraction, noise against averaging, refused arguments, recovered lamp and LED irradiance, time
// spent on the clock, and two threads sharing one bench.
constexpr float kLampTime = 50.0f;

struct SpectrometerTest : testing::Test {
    SimBench bench{SoundLot("white")};
    std::vector<double> wavelengths = PixelWavelengths(PixelPolynomial{});
    LampCalibration calibration;
    std::unique_ptr<EmissionResult> result = std::make_unique<EmissionResult>();
    std::unique_ptr<EmissionSpectrum> spectrum = std::make_unique<EmissionSpectrum>();

    // Runs before every test body, so Configure always starts with darks measured at 10.0f with
    // 16.
    void SetUp() override {
        calibration = CalibrateWithStandardLamp(*bench.fixture, bench.spectrometer, wavelengths,
                                                kLampTime, 20, 3);
        bench.spectrometer.Configure({wavelengths, calibration.compensation,
                                      MeasureFixtureDarks(bench.spectrometer, 10.0f, 16)});
    }

    // The argument order differs from the spectrometer call: time comes first and chip last, with
    // defaults of one average, boxcar 3 and chip 0.
    int Acquire(float time, int averages = 1, int boxcar = 3, int chip = 0) {
        return bench.spectrometer.Emission_GetData_3LED(chip, time, averages, boxcar, *result,
                                                        *spectrum);
    }
    // Only the first pixelCount entries belong to the last acquisition.
    float MaxRaw() const {
        return *std::max_element(spectrum->raw.begin(),
                                 spectrum->raw.begin() + spectrum->pixelCount);
    }
    double MeanSpectrum() const {
        const int n = spectrum->pixelCount;
        return std::accumulate(spectrum->spectrum.begin(), spectrum->spectrum.begin() + n, 0.0) / n;
    }
    std::vector<float> SpectrumCopy() const {
        return {spectrum->spectrum.begin(), spectrum->spectrum.begin() + spectrum->pixelCount};
    }
};

// The reference CCT comes from chip 0's emission model, not from any acquisition.
double TrueCct(const SimLed& led) {
    return CctFromUv(ColourOfGrid(ColourGridOf(led.chips[0].emission)).uv).cct;
}

TEST_F(SpectrometerTest, WhiteLedAtASensibleTimeGivesItsCctAndTooLongSaturates) {
    for (int i = 0; i < 5; ++i, bench.fixture->PresentNextLed()) {
        const double trueCct = TrueCct(*bench.fixture->CurrentLed());
        // Each LED's model CCT must lie within 400 K of 5000.
        EXPECT_NEAR(trueCct, 5000.0, 4 * 75.0 + 100.0);
        bench.smu.SmuSourceOn(5.0, 20.0);
        ASSERT_EQ(Acquire(10.0f), 0);
        // At 10.0 the raw peak must stay below saturation but above 5000, and the reported CCT
        // must be within 10 of the model.
        EXPECT_LT(MaxRaw(), kSaturationCounts);
        EXPECT_GT(MaxRaw(), 5000.0f);
        EXPECT_NEAR(result->values[EmissionResult::kCct], trueCct, 10.0);
        bench.spectrometer.UpdateColour();
        EXPECT_NEAR(bench.spectrometer.GetChromaticityX(), result->values[EmissionResult::kX],
                    1e-6);

        // At 200.0, twenty times longer, the raw peak clips at full scale.
        ASSERT_EQ(Acquire(200.0f), 0);
        EXPECT_GT(MaxRaw(), kSaturationCounts);
        EXPECT_EQ(MaxRaw(), kFullScaleCounts);
        bench.smu.SmuOutputOff(1, 0);
    }
}

TEST_F(SpectrometerTest, TheStoredDarkIsTakenOff) {
    ASSERT_EQ(Acquire(10.0f), 0);  // the darks from Configure
    // With no light and the darks subtracted, the mean is within 0.5 of zero.
    EXPECT_NEAR(MeanSpectrum(), 0.0, 0.5);
    bench.spectrometer.Configure({wavelengths, calibration.compensation, {}});
    ASSERT_EQ(Acquire(10.0f), 0);  // no dark: the detector's dark level remains
    // Without a dark, the mean is the detector offset plus 10.0 times its per-ms rate, within 5.
    EXPECT_NEAR(MeanSpectrum(), kDarkOffsetCounts + 10.0 * kDarkCountsPerMs, 5.0);

    bench.spectrometer.Emission_DarkStorage_3LED(0, 10.0f, 1, 3, *spectrum);
    ASSERT_EQ(Acquire(10.0f), 0);
    EXPECT_NEAR(MeanSpectrum(), 0.0, 0.5);
    ASSERT_EQ(Acquire(10.0f, 1, 3, 1), 0);  // chip 2 keeps its own (empty) dark
    EXPECT_GT(MeanSpectrum(), 900.0);
    // This dark is stored while the source is still off, so the LED light acquired next is not
    // subtracted with it.
    bench.spectrometer.Emission_DarkStorage_3LED(2, 10.0f, 1, 3, *spectrum);
    // The LED's light stays.
    bench.smu.SmuSourceOn(5.0, 20.0);
    ASSERT_EQ(Acquire(10.0f, 1, 3, 2), 0);
    EXPECT_GT(*std::max_element(spectrum->spectrum.begin(), spectrum->spectrum.end()), 5000.0f);
}

TEST_F(SpectrometerTest, AveragingLowersTheNoise) {
    const auto noise = [&](int averages) {
        // Boxcar 0 keeps smoothing from hiding the pixel noise.
        Acquire(10.0f, averages, 0);
        const std::vector<float> first = SpectrumCopy();
        Acquire(10.0f, averages, 0);
        double sum = 0.0;
        for (std::size_t p = 0; p < first.size(); ++p) {
            const double d = spectrum->spectrum[p] - first[p];
            sum += d * d;
        }
        // Each acquisition carries independent noise, so the RMS of their difference is divided by
        // the square root of 2.
        return std::sqrt(sum / first.size() / 2.0);
    };
    bench.smu.SmuSourceOn(5.0, 20.0);  // shot noise of the light and read noise together
    const double single = noise(1);
    EXPECT_GT(single, 3.0);
    // Sixteen averages should cut the noise by sqrt(16) = 4, accepted from 3.6 to 4.4.
    EXPECT_NEAR(single / noise(16), 4.0, 0.4);
}

TEST_F(SpectrometerTest, AnAcquisitionWithAnInvalidChipOrTimeFails) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        int chip;
        float time;
    } cases[] = {{-1, 10.0f}, {3, 10.0f}, {0, 0.0f}, {0, -5.0f}, {0, nan}, {0, 1e6f}};
    for (const auto& c : cases) {
        EXPECT_EQ(Acquire(c.time, 1, 3, c.chip), -1) << c.chip << " " << c.time;
    }
    bench.spectrometer.Emission_DarkStorage_3LED(3, 10.0f, 1, 3, *spectrum);  // ignored
    // The refused dark storage leaves chip 0 usable.
    EXPECT_EQ(Acquire(10.0f), 0);
}

TEST_F(SpectrometerTest, TheLampCalibrationGivesBackTheTrueIrradiance) {
    for (std::size_t p = 0; p < wavelengths.size(); ++p) {
        // Outside 370 to 1000 nm, the compensation must be exactly zero.
        if (wavelengths[p] < 370.0 || wavelengths[p] > 1000.0) {
            EXPECT_EQ(calibration.compensation[p], 0.0) << wavelengths[p];
        }
    }
    // The lamp measured again at another time, with the dark of that time.
    const float time = 30.0f;
    // The dark uses the same time and 10 averages as the lamp acquisition that follows.
    bench.spectrometer.Emission_DarkStorage_3LED(0, time, 10, 3, *spectrum);
    bench.fixture->SetLampLit(true);
    ASSERT_EQ(Acquire(time, 10), 0);
    bench.fixture->SetLampLit(false);
    double squares = 0.0;
    int count = 0;
    for (std::size_t p = 0; p < wavelengths.size(); ++p) {
        if (wavelengths[p] < 420.0 || wavelengths[p] > 950.0) {
            continue;
        }
        // Counts times compensation, divided by 400 * time, is compared with the lamp model. Every
        // pixel from 420 to 950 nm must fall within 2 %, and their RMS within 0.5 %.
        const double measured =
            spectrum->spectrum[p] * calibration.compensation[p] / (400.0 * time);
        const double truth = StandardLampIrradiance(wavelengths[p]);
        EXPECT_NEAR(measured / truth, 1.0, 0.02) << wavelengths[p];
        squares += (measured / truth - 1.0) * (measured / truth - 1.0);
        ++count;
    }
    EXPECT_LT(std::sqrt(squares / count), 0.005);

    // An LED's irradiance, integrated over the range, comes out as the truth (IE, uW/cm^2).
    bench.spectrometer.Emission_DarkStorage_3LED(0, 10.0f, 10, 3, *spectrum);
    bench.smu.SmuSourceOn(5.0, 20.0);
    // The currents are read under the same drive used for the acquisition, so the truth and the
    // measurement see the same LED state.
    const auto amps = bench.fixture->ChipAmps();
    ASSERT_EQ(Acquire(10.0f, 5), 0);
    double truth = 0.0;
    // Each pixel's irradiance is weighted by its step from the previous pixel, so the loop starts
    // at pixel 1.
    for (std::size_t p = 1; p < wavelengths.size(); ++p) {
        const double nm = wavelengths[p];
        if (nm < 370.0 || nm > 1000.0) {
            continue;
        }
        truth += LedIrradiance(*bench.fixture->CurrentLed(), amps, nm) * (nm - wavelengths[p - 1]);
    }
    // GetRadiometricValue(0, 10.0) must match that integral within 0.5 %.
    EXPECT_NEAR(bench.spectrometer.GetRadiometricValue(0, 10.0) / truth, 1.0, 0.005);
}

TEST_F(SpectrometerTest, IntegrationAndAveragesPassOnTheClock) {
    const int64_t start = bench.clock->NowMicros();
    Acquire(12.5f, 4);
    bench.spectrometer.Emission_DarkStorage_3LED(1, 10.0f, 2, 3, *spectrum);
    // 4 × 12.5 ms plus 2 × 10.0 ms gives 50000 + 20000 µs exactly.
    EXPECT_EQ(bench.clock->NowMicros() - start, 50000 + 20000);

    SimulatedSpectrometer realTime(bench.fixture, std::make_shared<SteadyClock>(), 3);
    const auto before = std::chrono::steady_clock::now();
    realTime.Emission_GetData_3LED(0, 20.0f, 2, 3, *result, *spectrum);
    // With a SteadyClock, two averages of 20.0 take at least 40 ms of wall time.
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(40));
}

// The worker sources, acquires and advances LEDs while the main thread selects relays, measures
// VF, stores darks and updates colour, all on one bench at once.
TEST(Concurrency, UnitAndSpectrometerServeTwoThreadsAtOnce) {
    SimBench bench(SoundLot("rgb"));
    std::thread worker([&] {
        auto result = std::make_unique<EmissionResult>();
        auto spectrum = std::make_unique<EmissionSpectrum>();
        for (int i = 0; i < 200; ++i) {
            bench.smu.SmuSourceOn(5.0, 20.0);
            EXPECT_EQ(bench.spectrometer.Emission_GetData_3LED(0, 1.0f, 1, 3, *result, *spectrum),
                      0);
            bench.smu.SmuOutputOff(1, 0);
            bench.fixture->PresentNextLed();
        }
    });
    auto spectrum = std::make_unique<EmissionSpectrum>();
    for (int i = 0; i < 200; ++i) {
        bench.Select({0, 1 + i % 3, i % 2});
        // VF must never read negative, whatever the worker has just presented.
        EXPECT_GE(bench.smu.SmuMeasureVF(10.0, 20.0, 0), 0.0);
        bench.spectrometer.Emission_DarkStorage_3LED(i % 3, 1.0f, 1, 3, *spectrum);
        bench.spectrometer.UpdateColour();
    }
    worker.join();
}

}  // namespace
}  // namespace led
