#pragma once

#include "common/xy_point.h"
#include "instruments/colorimetry/tristimulus.h"

namespace led {

// Correlated colour temperature and the signed distance from the Planckian locus in CIE 1960
// (u, v), positive above the locus. A cct of 0 (and Duv 0) means none: the colour lies farther
// than kMaxCctDuv from the locus, where a colour temperature means nothing (a saturated
// colour), its nearest point of the locus lies outside kCctMinK..kCctMaxK, or it is black.
struct CctDuv {
    double cct = 0.0;  // K
    double duv = 0.0;
};

inline constexpr double kCctMinK = 1000.0;
inline constexpr double kCctMaxK = 100000.0;
inline constexpr double kMaxCctDuv = 0.05;

// Finds the nearest point of a table of the locus (0.5 % steps, integrated over the grid like
// every stimulus) and refines it on the quadratic through that point and its neighbours: the
// foot of the perpendicular gives the CCT, its distance Duv. Accurate to well under 1 K for
// |Duv| up to 0.05.
CctDuv CctFromUv(UvPoint uv);
CctDuv CctFromXy(XyPoint xy);

}  // namespace led
