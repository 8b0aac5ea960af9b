/*
 * Tests FindPeak, FullWidthHalfMax and SeparationWavelength on synthetic Gaussian lines over the
 * unevenly spaced default pixel grid. FindPeak's result feeds the other two, and TrapezoidWeights
 * supplies the per-pixel widths that SeparationWavelength needs. The fixture's members initialise
 * in declaration order, so wl_ is filled before widths_ reads it.
 */
#include "instruments/colorimetry/spectral_features.h"

#include <gtest/gtest.h>

#include <vector>

#include "instruments/colorimetry/radiometry.h"
#include "reference_data.h"

namespace led {
namespace {

// A Gaussian's full width at half maximum is this times sigma, e.g. sigma 10 nm gives 23.548 nm.
constexpr double kFwhmPerSigma = 2.3548200450309493;  // 2 sqrt(2 ln 2)

class SpectralFeaturesTest : public ::testing::Test {
  protected:
    std::vector<double> wl_ = testing::DefaultPixelWavelengths();
    std::vector<double> widths_ = TrapezoidWeights(wl_);

    // a is taken by value and summed in place; b must be at least as long as a.
    std::vector<double> Sum(std::vector<double> a, const std::vector<double>& b) {
        for (std::size_t i = 0; i < a.size(); ++i)
            a[i] += b[i];
        return a;
    }
};

TEST_F(SpectralFeaturesTest, AGaussianLineGivesItsCentreAndWidth) {
    for (double sigma : {2.0, 10.0, 40.0}) {
        for (double centre : {455.0, 551.23, 630.71}) {
            SCOPED_TRACE(std::to_string(centre) + " nm, sigma " + std::to_string(sigma));
            const std::vector<double> line = testing::Gaussian(wl_, centre, sigma, 1000.0);
            const SpectralPeak peak = FindPeak(wl_, line);
            EXPECT_NEAR(peak.wavelengthNm, centre, 0.02);
            // The tolerance is 0.2 % plus 0.01 nm, e.g. 0.0194 nm for sigma 2.
            EXPECT_NEAR(FullWidthHalfMax(wl_, line, peak), kFwhmPerSigma * sigma,
                        0.002 * kFwhmPerSigma * sigma + 0.01);
            // A symmetric line splits its area at its centre.
            EXPECT_NEAR(SeparationWavelength(wl_, line, widths_, peak), centre, 0.05);
        }
    }
}

TEST_F(SpectralFeaturesTest, TheWidthIsThatOfTheRegionAroundTheHighestPeak) {
    const std::vector<double> two =
        Sum(testing::Gaussian(wl_, 450.0, 8.0, 1000.0), testing::Gaussian(wl_, 600.0, 20.0, 800.0));
    const SpectralPeak peak = FindPeak(wl_, two);
    EXPECT_NEAR(peak.wavelengthNm, 450.0, 0.02);
    // The 600 nm line's height of 800 is above half of 1000, yet the width stays that of the 450
    // nm line alone, 18.84 nm for sigma 8.
    EXPECT_NEAR(FullWidthHalfMax(wl_, two, peak), kFwhmPerSigma * 8.0, 0.05);
}

TEST_F(SpectralFeaturesTest, ALineCutByTheRangeEndsItsWidthAtTheLastPixel) {
    const std::vector<double> line = testing::Gaussian(wl_, wl_.back(), 10.0, 1.0);
    const SpectralPeak peak = FindPeak(wl_, line);
    EXPECT_EQ(peak.index, wl_.size() - 1);
    EXPECT_DOUBLE_EQ(peak.wavelengthNm, wl_.back());
    // With the centre on the last pixel only the short-wavelength half exists, so the width is
    // half the full one: 11.77 nm.
    EXPECT_NEAR(FullWidthHalfMax(wl_, line, peak), kFwhmPerSigma * 10.0 / 2.0, 0.02);
}

TEST_F(SpectralFeaturesTest, TheSeparationWavelengthIgnoresTheFloorBelowTenPercent) {
    // The floor of 50 is 5 % of the 1000 peak, below the ten percent cut, so only the two equal
    // lines count and they split at 540 nm.
    const std::vector<double> floor(wl_.size(), 50.0);
    const std::vector<double> two = Sum(Sum(testing::Gaussian(wl_, 460.0, 10.0, 1000.0),
                                            testing::Gaussian(wl_, 620.0, 10.0, 1000.0)),
                                        floor);
    EXPECT_NEAR(SeparationWavelength(wl_, two, widths_, FindPeak(wl_, two)), 540.0, 0.05);
}

TEST_F(SpectralFeaturesTest, ASpectrumWithoutLightHasNoFeatures) {
    // A negative level counts as no light, as zero does.
    for (double level : {0.0, -5.0}) {
        const std::vector<double> dark(wl_.size(), level);
        const SpectralPeak peak = FindPeak(wl_, dark);
        EXPECT_EQ(peak.wavelengthNm, 0.0);
        EXPECT_EQ(FullWidthHalfMax(wl_, dark, peak), 0.0);
        EXPECT_EQ(SeparationWavelength(wl_, dark, widths_, peak), 0.0);
    }
    EXPECT_EQ(FindPeak({}, {}).wavelengthNm, 0.0);
}

}  // namespace
}  // namespace led
