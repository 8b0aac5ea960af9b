#pragma once

#include "common/xy_point.h"
#include "instruments/colorimetry/spectral_grid.h"

namespace led {

// The CIE daylight locus, defined for 4000..25000 K; outside it the nearer formula is extended.
XyPoint DaylightChromaticity(double cct);

// CIE daylight of that CCT, S0 + M1 S1 + M2 S2 (relative, 100 near 560 nm), on the grid.
GridSpectrum DaylightSpectrum(double cct);

}  // namespace led
