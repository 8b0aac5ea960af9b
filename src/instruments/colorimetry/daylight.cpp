/*
 * Builds CIE daylight of a given CCT on the 1 nm grid: the chromaticity from the daylight locus
 * sets the weights M1 and M2 of the tabled components S1 and S2, which are added to S0.
 */
#include "instruments/colorimetry/daylight.h"

#include "instruments/colorimetry/cie_tables.h"

namespace led {

XyPoint DaylightChromaticity(double cct) {
    const double t = 1e3 / cct;
    // Two cubics in t = 1000/T, one up to 7000 K and one above, give x; y then follows from x by
    // the locus's quadratic.
    const double x = cct <= 7000.0 ? 0.244063 + t * (0.09911 + t * (2.9678 - t * 4.6070))
                                   : 0.237040 + t * (0.24748 + t * (1.9018 - t * 2.0064));
    return {x, -3.000 * x * x + 2.870 * x - 0.275};
}

GridSpectrum DaylightSpectrum(double cct) {
    const XyPoint d = DaylightChromaticity(cct);
    const double m = 0.0241 + 0.2562 * d.x - 0.7341 * d.y;
    const double m1 = (-1.3515 - 1.7703 * d.x + 5.9114 * d.y) / m;
    const double m2 = (0.0300 - 31.4424 * d.x + 30.0717 * d.y) / m;
    // The three components are resampled from the 5 nm table once, on first use, and reused by
    // every later call.
    static const std::array<GridSpectrum, 3> components = [] {
        std::array<GridSpectrum, 3> c;
        for (int i = 0; i < 3; ++i) {
            c[i] = GridFromRegularTable(cie::kDaylight[i], cie::kDaylightFirstNm,
                                        cie::kDaylightStepNm);
        }
        return c;
    }();
    GridSpectrum spectrum;
    for (int k = 0; k < kGridSize; ++k) {
        spectrum[k] = components[0][k] + m1 * components[1][k] + m2 * components[2][k];
    }
    return spectrum;
}

}  // namespace led
