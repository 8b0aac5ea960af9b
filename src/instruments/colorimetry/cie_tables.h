#pragma once

#include <array>

namespace led::cie {

// The published tables, generated at configure time from data/colorimetry/ (see
// generate_cie_tables.cmake), so that no number is typed by hand.

// CIE 1931 2-degree colour-matching functions xbar, ybar, zbar: 360..830 nm, 1 nm.
inline constexpr int kCmfFirstNm = 360;
extern const std::array<std::array<double, 471>, 3> kCmf;

// CIE 13.3 test colour samples TCS01..TCS14, spectral reflectance: 360..830 nm, 5 nm.
inline constexpr int kTcsFirstNm = 360;
inline constexpr int kTcsStepNm = 5;
extern const std::array<std::array<double, 95>, 14> kTcs;

// CIE daylight components S0, S1, S2: 300..830 nm, 5 nm.
inline constexpr int kDaylightFirstNm = 300;
inline constexpr int kDaylightStepNm = 5;
extern const std::array<std::array<double, 107>, 3> kDaylight;

}  // namespace led::cie
