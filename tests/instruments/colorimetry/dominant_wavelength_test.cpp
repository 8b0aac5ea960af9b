/*
 * Tests FindDominantWavelength and RoundWavelength on chromaticities built from single grid lines.
 * LineColour puts unit power in one grid bin and takes its xy, which lies on the spectral locus,
 * and Between mixes two xy points linearly. The cases cover full purity on the locus, purity as
 * the fraction of the way from white, negated complementary wavelengths for purples, zero results
 * for white and for (0, 0), clamping beyond the locus, and rounding to a step.
 */
#include "instruments/colorimetry/dominant_wavelength.h"

#include <gtest/gtest.h>

#include "instruments/colorimetry/tristimulus.h"

namespace led {
namespace {

XyPoint LineColour(int nm) {
    GridSpectrum line{};
    // The grid is indexed from kGridFirstNm, so nm names its own bin; every other bin stays zero,
    // so the colour is a pure spectral line.
    line[nm - kGridFirstNm] = 1.0;
    return ColourOfGrid(line).xy;
}

// f = 0 gives from and f = 1 gives to; f outside 0..1 extrapolates along the same line, which
// later tests use with -1.0 and 1.2.
XyPoint Between(XyPoint from, XyPoint to, double f) {
    return {from.x + f * (to.x - from.x), from.y + f * (to.y - from.y)};
}

TEST(DominantWavelengthTest, ANarrowLineGivesItsWavelengthAtFullPurity) {
    for (int nm : {450, 480, 505, 550, 580, 620, 680}) {
        const DominantWavelength d = FindDominantWavelength(LineColour(nm));
        EXPECT_NEAR(d.wavelengthNm, nm, 0.01) << nm;
        EXPECT_NEAR(d.purity, 1.0, 1e-6) << nm;
    }
}

TEST(DominantWavelengthTest, PurityIsTheShareOfTheWayFromWhiteToTheLocus) {
    // 0.0001 checks that a colour barely off white still resolves to 600 nm with a tiny purity.
    for (double share : {0.0001, 0.25, 0.5, 0.9}) {
        const DominantWavelength d =
            FindDominantWavelength(Between(kEqualEnergyWhite, LineColour(600), share));
        EXPECT_NEAR(d.wavelengthNm, 600.0, 0.01) << share;
        EXPECT_NEAR(d.purity, share, 1e-6) << share;
    }
}

TEST(DominantWavelengthTest, APurpleGivesTheNegativeComplementaryWavelength) {
    // The midpoint between the two ends of the locus lies on the purple line, which no single
    // wavelength reaches.
    const XyPoint purple_line_middle = Between(LineColour(360), LineColour(830), 0.5);
    const XyPoint purple = Between(kEqualEnergyWhite, purple_line_middle, 0.4);
    // f = -1 reflects the purple through white onto the green side, where the complementary
    // wavelength lies.
    const XyPoint opposite = Between(kEqualEnergyWhite, purple, -1.0);
    const DominantWavelength complementary = FindDominantWavelength(opposite);
    ASSERT_GT(complementary.wavelengthNm, 490.0);
    ASSERT_LT(complementary.wavelengthNm, 570.0);

    const DominantWavelength d = FindDominantWavelength(purple);
    // A purple reports its complementary wavelength negated, while purity is still measured
    // towards the purple line.
    EXPECT_NEAR(d.wavelengthNm, -complementary.wavelengthNm, 1e-9);
    EXPECT_NEAR(d.purity, 0.4, 1e-6);
}

TEST(DominantWavelengthTest, WhiteAndNoLightHaveNone) {
    for (XyPoint xy : {kEqualEnergyWhite, XyPoint{0.0, 0.0}}) {
        const DominantWavelength d = FindDominantWavelength(xy);
        EXPECT_EQ(d.wavelengthNm, 0.0);
        EXPECT_EQ(d.purity, 0.0);
    }
}

TEST(DominantWavelengthTest, AColourOutsideTheLocusHasPurityOne) {
    // 1.2 of the way to the locus lies outside it, and purity is clamped to exactly 1.
    const XyPoint beyond = Between(kEqualEnergyWhite, LineColour(520), 1.2);
    EXPECT_NEAR(FindDominantWavelength(beyond).wavelengthNm, 520.0, 0.01);
    EXPECT_EQ(FindDominantWavelength(beyond).purity, 1.0);
}

TEST(DominantWavelengthTest, RoundsToTheStep) {
    struct Case {
        double nm;
        int step;
        double rounded;
    } const cases[] = {
        {552.4, 1, 552.0},   {552.5, 1, 553.0},   {552.4, 5, 550.0},   {552.6, 5, 555.0},
        {-521.3, 1, -521.0}, {-523.0, 5, -525.0}, {552.37, 0, 552.37},
    };
    // Step 5 takes 552.4 to 550 and -523 to -525, 552.5 rounds up at step 1, and step 0 leaves the
    // value as it is.
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(RoundWavelength(c.nm, c.step), c.rounded) << c.nm << " step " << c.step;
    }
}

}  // namespace
}  // namespace led
