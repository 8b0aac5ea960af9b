// Published CIE values reproduced from the tables in data/colorimetry/.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "instruments/colorimetry/cct.h"
#include "instruments/colorimetry/colour_rendering.h"
#include "instruments/colorimetry/planck.h"
#include "instruments/colorimetry/tristimulus.h"
#include "reference_data.h"

namespace led {
namespace {

using testing::ReferenceColumn;

// One illuminant table with its expected chromaticity, CCT and CCT tolerance.
struct IlluminantCase {
    const char* file;
    double x, y, cct, cctTolerance;
};

TEST(PublishedColourTest, StandardIlluminantsGiveTheirChromaticityAndCct) {
    const IlluminantCase cases[] = {
        {"cie_illuminant_A_1nm.csv", 0.44757, 0.40745, 2856.0, 2.0},
        {"cie_illuminant_D65_1nm.csv", 0.31272, 0.32903, 6504.0, 3.0},
    };
    for (const IlluminantCase& c : cases) {
        SCOPED_TRACE(c.file);
        // Column 1 of the reference table gives the spectrum's values.
        const testing::SampledSpectrum s = ReferenceColumn(c.file, 1);
        const SpectrumColour colour = ColourOfSpectrum(s.wavelengths, s.values);
        EXPECT_NEAR(colour.xy.x, c.x, 0.0001);
        EXPECT_NEAR(colour.xy.y, c.y, 0.0001);
        EXPECT_NEAR(CctFromUv(colour.uv).cct, c.cct, c.cctTolerance);
        // Both the uv and the xy path to the CCT must reach the expected value.
        EXPECT_NEAR(CctFromXy(colour.xy).cct, c.cct, c.cctTolerance);
    }
}

TEST(PublishedColourTest, FluorescentIlluminantsGiveTheirPublishedRa) {
    // Ra for F1 to F12, indexed by f − 1 and matched within 0.6.
    const double published_ra[12] = {76, 64, 57, 51, 72, 59, 90, 95, 90, 81, 83, 83};
    for (int f = 1; f <= 12; ++f) {
        SCOPED_TRACE("F" + std::to_string(f));
        const testing::SampledSpectrum s =
            ReferenceColumn("cie_F_5nm/F" + std::to_string(f) + ".txt", 1);
        // The 5 nm tables are resampled onto the grid before rendering is computed.
        EXPECT_NEAR(ColourRenderingOf(ResampleToGrid(s.wavelengths, s.values)).Ra,
                    published_ra[f - 1], 0.6);
    }
}

TEST(PublishedColourTest, DaylightIsItsOwnReference) {
    const testing::SampledSpectrum d65 = ReferenceColumn("cie_illuminant_D65_1nm.csv", 1);
    const ColourRendering cr = ColourRenderingOf(ResampleToGrid(d65.wavelengths, d65.values));
    EXPECT_NEAR(cr.Ra, 100.0, 0.1);
    for (double r : cr.R)
        EXPECT_NEAR(r, 100.0, 0.3);
}

TEST(ColourRenderingTest, PlanckianRadiatorsBelow5000KRenderPerfectly) {
    // 4999 K checks the value just below 5000 K; all fourteen-or-so R values and Ra must be 100
    // within 1e-4.
    for (double t : {1500.0, 2000.0, 2856.0, 4000.0, 4999.0}) {
        SCOPED_TRACE(t);
        const ColourRendering cr = ColourRenderingOf(PlanckianSpectrum(t));
        EXPECT_NEAR(cr.referenceCct, t, 1.0);
        EXPECT_NEAR(cr.Ra, 100.0, 1e-4);
        for (double r : cr.R)
            EXPECT_NEAR(r, 100.0, 1e-4);
    }
}

TEST(ColourRenderingTest, ASourceWithoutCctHasNoRendering) {
    GridSpectrum line{};
    // Grid index is the wavelength minus kGridFirstNm.
    line[650 - kGridFirstNm] = 1.0;  // deep red: beyond the locus's low end
    const ColourRendering cr = ColourRenderingOf(line);
    EXPECT_EQ(cr.Ra, 0.0);
    EXPECT_EQ(cr.R[8], 0.0);
    // An all-zero spectrum also gives Ra 0.
    EXPECT_EQ(ColourRenderingOf(GridSpectrum{}).Ra, 0.0);
}

TEST(CctTest, PlanckianRadiatorsGiveTheirTemperature) {
    // 2000 K to 10000 K in 250 K steps, 33 temperatures.
    for (double t = 2000.0; t <= 10000.0; t += 250.0) {
        const CctDuv result = CctFromUv(ColourOfGrid(PlanckianSpectrum(t)).uv);
        EXPECT_NEAR(result.cct, t, 1.0) << t;
        EXPECT_NEAR(result.duv, 0.0, 1e-6) << t;
    }
}

// A point at the given distance from the locus along its normal (positive: above).
UvPoint OffLocus(double t, double duv) {
    const UvPoint on = PlanckianUv(t);
    // Temperatures 0.01 % either side give the locus tangent by finite difference; swapping its
    // components with one sign change turns it a right angle.
    const UvPoint warmer = PlanckianUv(t * 0.9999);
    const UvPoint cooler = PlanckianUv(t * 1.0001);
    double nu = warmer.v - cooler.v;  // the tangent turned by a right angle
    double nv = cooler.u - warmer.u;
    // The length takes the sign of nv, so the normal always points toward larger v and a positive
    // duv moves above the locus.
    const double length = std::hypot(nu, nv) * (nv < 0 ? -1.0 : 1.0);
    return {on.u + duv * nu / length, on.v + duv * nv / length};
}

// The isotemperature lines cross the locus at right angles in (u, v): a point moved along the
// normal keeps the CCT and its distance is Duv.
TEST(CctTest, PointsMovedOffTheLocusKeepTheirCctAndGiveTheirDuv) {
    // Each step multiplies by 1.13, so temperatures run from 1000 K to the last one under 20000 K.
    for (double t = 1000.0; t <= 20000.0; t *= 1.13) {
        for (double duv : {-0.02, -0.01, -0.002, 0.002, 0.01, 0.02}) {
            SCOPED_TRACE(std::to_string(t) + " K, Duv " + std::to_string(duv));
            const CctDuv result = CctFromUv(OffLocus(t, duv));
            EXPECT_NEAR(result.cct, t, 1.0);
            EXPECT_NEAR(result.duv, duv, 0.0002);
        }
    }
}

TEST(CctTest, ColoursBeyondTheLocusEndsAndBlackHaveNoCct) {
    for (int nm : {460, 520, 650}) {
        GridSpectrum line{};
        line[nm - kGridFirstNm] = 1.0;
        EXPECT_EQ(CctFromUv(ColourOfGrid(line).uv).cct, 0.0) << nm;
    }
    EXPECT_EQ(CctFromUv({0.0, 0.0}).cct, 0.0);
    // A point 0.049 below the locus still has a CCT and one 0.051 below has none.
    EXPECT_NEAR(CctFromUv(OffLocus(4000.0, -0.049)).cct, 4000.0, 1.0);
    EXPECT_EQ(CctFromUv(OffLocus(4000.0, -0.051)).cct, 0.0);
    // 990 K on the locus has no CCT, while kCctMinK and kCctMaxK themselves do.
    EXPECT_EQ(CctFromUv(PlanckianUv(990.0)).cct, 0.0);
    EXPECT_NEAR(CctFromUv(PlanckianUv(kCctMinK)).cct, kCctMinK, 0.01);
    EXPECT_NEAR(CctFromUv(PlanckianUv(kCctMaxK)).cct, kCctMaxK, 1.0);
}

}  // namespace
}  // namespace led
