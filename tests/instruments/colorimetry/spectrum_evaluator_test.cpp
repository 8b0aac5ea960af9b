/*
 * Tests SpectrumEvaluator end to end against a simulated spectrometer. SetUp builds a response,
 * configures the evaluator with the pixel wavelengths and a compensation of 400 times that
 * response, and CountsOf turns a known irradiance into the counts the instrument would give. Each
 * test sets counts with SetCounts or LoadSpectrum, then reads colour, spectral features or
 * radiometric values, either through Evaluate(result), which fills an EmissionResult, or
 * Evaluate(), which returns a SpectrumEvaluation. Zero, unconfigured and inconsistent set-ups must
 * leave every read field at zero.
 */
#include "instruments/spectrum_evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "instruments/colorimetry/dominant_wavelength.h"
#include "reference_data.h"

namespace led {
namespace {

// A spectrometer whose response falls off towards both ends, calibrated against a lamp: the
// compensation C(p) = 400 x response(p) turns counts back into irradiance.
class SpectrumEvaluatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (double nm : wl_) {
            // A Gaussian of width 260 nm centred at 620 nm on a floor of 0.2: the response is 1.2
            // at 620 nm and about 0.51 at 340 nm.
            const double z = (nm - 620.0) / 260.0;
            response_.push_back(0.2 + std::exp(-z * z));
            compensation_.push_back(400.0 * response_.back());
        }
        // The compensation has one entry per pixel, the same as wl_.
        evaluator_.Configure(wl_, compensation_);
    }

    // Counts that an irradiance (uW/cm^2/nm) gives in time_ms.
    std::vector<float> CountsOf(const std::vector<double>& irradiance, double time_ms) const {
        std::vector<float> counts;
        for (std::size_t p = 0; p < wl_.size(); ++p) {
            // Counts grow with the time and shrink where the response is high.
            counts.push_back(static_cast<float>(irradiance[p] * time_ms / response_[p]));
        }
        return counts;
    }

    std::vector<double> wl_ = testing::DefaultPixelWavelengths();
    std::vector<double> response_;
    std::vector<double> compensation_;
    SpectrumEvaluator evaluator_;
};

TEST_F(SpectrumEvaluatorTest, TheCompensationRestoresTheTrueColour) {
    // CIE illuminant A resampled onto the pixels; wavelengths outside the table get 0.
    const std::vector<double> a =
        testing::Interpolate(testing::ReferenceColumn("cie_illuminant_A_1nm.csv", 1), wl_);
    evaluator_.SetCounts(CountsOf(a, 25.0));
    // ChromaticityX and ChromaticityY are read after UpdateColour computes them from the counts
    // just set.
    evaluator_.UpdateColour();
    // The expected values are the standard ones for illuminant A: xy about (0.4476, 0.4074), 2856
    // K, and CRI 100, as it is its own reference.
    EXPECT_NEAR(evaluator_.ChromaticityX(), 0.44757, 0.0002);
    EXPECT_NEAR(evaluator_.ChromaticityY(), 0.40745, 0.0002);

    EmissionResult result;
    evaluator_.Evaluate(result);
    const SpectrumEvaluation& e = evaluator_.Evaluate();
    EXPECT_NEAR(result.values[EmissionResult::kX], 0.44757, 0.0002);
    EXPECT_NEAR(result.values[EmissionResult::kY], 0.40745, 0.0002);
    EXPECT_NEAR(result.values[EmissionResult::kCct], 2856.0, 3.0);
    EXPECT_NEAR(result.values[EmissionResult::kCri], 100.0, 0.1);
    // The result field holds purity as a percentage, as a float.
    EXPECT_FLOAT_EQ(result.values[EmissionResult::kPurity], 100.0 * e.dominant.purity);
    EXPECT_NEAR(e.dominant.purity, FindDominantWavelength({0.44757, 0.40745}).purity, 0.001);
}

TEST_F(SpectrumEvaluatorTest, ALineGivesItsPeakWidthAndDominantWavelength) {
    const std::vector<double> line = testing::Gaussian(wl_, 527.3, 12.0, 3.0);
    evaluator_.SetCounts(CountsOf(line, 10.0));
    EmissionResult result;
    evaluator_.Evaluate(result);
    EXPECT_NEAR(result.values[EmissionResult::kPeakWl], 527.3, 0.05);
    // 2.35482 x 12 = 28.26 nm.
    EXPECT_NEAR(result.values[EmissionResult::kDeltaWl], 2.35482 * 12.0, 0.05);
    EXPECT_NEAR(evaluator_.SeparationWavelength(), 527.3, 0.05);
    const double x = result.values[EmissionResult::kX];
    const double y = result.values[EmissionResult::kY];
    const double exact = FindDominantWavelength({x, y}).wavelengthNm;
    // Step 5 rounds exact / 5 and multiplies back, e.g. 537.8 gives 107.56, then 108, then 540.
    EXPECT_EQ(evaluator_.DominantWavelength(x, y, 1), std::round(exact));
    EXPECT_EQ(evaluator_.DominantWavelength(x, y, 5), 5.0 * std::round(exact / 5.0));
}

TEST_F(SpectrumEvaluatorTest, RadiometricValuesOfACalibratedSpectrum) {
    // 2 uW/cm^2 per nm over a Gaussian of sigma 3 nm at 555 nm: IE = 2 x 3 x sqrt(2 pi);
    // at the peak of V(lambda) the efficacy is close to 683 lm/W.
    const std::vector<double> line = testing::Gaussian(wl_, 555.0, 3.0, 2.0);
    // 6 sqrt(2 pi) is about 15.04.
    const double ie = 2.0 * 3.0 * std::sqrt(2.0 * M_PI);
    for (double time_ms : {4.0, 37.5}) {
        SCOPED_TRACE(time_ms);
        evaluator_.SetCounts(CountsOf(line, time_ms));
        // Index 0 gives irradiance, 1 a value that must equal efficacy x irradiance x 0.01 (1
        // uW/cm^2 is 0.01 W/m^2), and 2 the efficacy.
        const double le = evaluator_.RadiometricValue(2, time_ms);
        EXPECT_NEAR(evaluator_.RadiometricValue(0, time_ms), ie, ie * 1e-4);
        // The accepted efficacy range is 679.6 +- 3.4 lm/W.
        EXPECT_NEAR(le, 683.0 * 0.995, 683.0 * 0.005);
        EXPECT_NEAR(evaluator_.RadiometricValue(1, time_ms), le * ie * 0.01, 1e-6 * le * ie);
    }
    // The same counts taken in twice the time mean half the irradiance.
    evaluator_.SetCounts(CountsOf(line, 10.0));
    // Counts taken in 10 ms, read as if taken in 20 ms, halve the irradiance.
    EXPECT_NEAR(evaluator_.RadiometricValue(0, 20.0), ie / 2.0, ie * 1e-4);
    // Zero time and an unknown index 3 both give 0.
    EXPECT_EQ(evaluator_.RadiometricValue(0, 0.0), 0.0);
    EXPECT_EQ(evaluator_.RadiometricValue(3, 10.0), 0.0);
}

TEST_F(SpectrumEvaluatorTest, LoadSpectrumTakesTheDarkOff) {
    const std::vector<float> counts = CountsOf(testing::Gaussian(wl_, 600.0, 15.0, 1.0), 10.0);
    evaluator_.SetCounts(counts);
    const SpectrumEvaluation direct = evaluator_.Evaluate();
    const double peak = evaluator_.PeakValue();

    std::vector<double> spectrum, dark;
    for (std::size_t p = 0; p < counts.size(); ++p) {
        // The dark ramps from 1000 to about 2023.5, so taking it off restores the counts exactly.
        dark.push_back(1000.0 + 0.5 * p);
        spectrum.push_back(counts[p] + dark.back());
    }
    evaluator_.LoadSpectrum(spectrum, dark);
    const SpectrumEvaluation& loaded = evaluator_.Evaluate();
    EXPECT_NEAR(loaded.xy.x, direct.xy.x, 1e-9);
    EXPECT_NEAR(loaded.peakWavelength, direct.peakWavelength, 1e-9);
    // PeakValue after dark subtraction matches the one from the direct counts.
    EXPECT_NEAR(evaluator_.PeakValue(), peak, 1e-6);
}

void ExpectAllReadFloatsZero(const EmissionResult& result) {
    for (int i :
         {EmissionResult::kX, EmissionResult::kY, EmissionResult::kCct, EmissionResult::kDeltaWl,
          EmissionResult::kPurity, EmissionResult::kPeakWl, EmissionResult::kCri}) {
        EXPECT_EQ(result.values[i], 0.0f) << i;
    }
}

TEST_F(SpectrumEvaluatorTest, DarknessAndMissingSetUpGiveZerosNotGarbage) {
    EmissionResult result;
    // Filling with 7 shows any field that Evaluate leaves unwritten, which a zero fill would hide.
    result.values.fill(7.0f);
    evaluator_.SetCounts(std::vector<float>(wl_.size(), 0.0f));
    evaluator_.Evaluate(result);
    ExpectAllReadFloatsZero(result);

    SpectrumEvaluator unconfigured;
    // Without Configure there are no wavelengths, but 100 counts.
    unconfigured.SetCounts(std::vector<float>(100, 5.0f));
    unconfigured.Evaluate(result);
    ExpectAllReadFloatsZero(result);
    EXPECT_EQ(unconfigured.RadiometricValue(0, 10.0), 0.0);

    // Wavelengths that do not rise (a broken SpectrumSet.sys) give no colour, and no crash.
    SpectrumEvaluator broken;
    // All wavelengths equal 500 nm and the compensation is empty.
    broken.Configure(std::vector<double>(2048, 500.0), {});
    broken.SetCounts(std::vector<float>(10, 100.0f));  // fewer counts than pixels
    broken.Evaluate(result);
    EXPECT_EQ(result.values[EmissionResult::kX], 0.0f);
    EXPECT_EQ(result.values[EmissionResult::kCct], 0.0f);
}

TEST_F(SpectrumEvaluatorTest, WithoutCompensationTheCountsPerMsAreTheIrradiance) {
    SpectrumEvaluator uncalibrated;
    uncalibrated.Configure(wl_, {});
    std::vector<float> counts(wl_.size(), 0.0f);
    for (std::size_t p = 0; p < wl_.size(); ++p) {
        // 30 counts on every pixel from 400 to 700 nm, zero elsewhere.
        if (wl_[p] >= 400.0 && wl_[p] <= 700.0)
            counts[p] = 30.0f;
    }
    uncalibrated.SetCounts(counts);
    // 30 counts in 10 ms is 3 per ms, over 300 nm that gives 900; the tolerance of 1.5 allows for
    // where the pixel edges fall.
    EXPECT_NEAR(uncalibrated.RadiometricValue(0, 10.0), 3.0 * 300.0, 3.0 * 0.5);
}

}  // namespace
}  // namespace led
