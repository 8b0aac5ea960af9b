#pragma once

#include <array>
#include <vector>

namespace led {

// The chips' dark spectra (chips 1, 2, 3), one value per pixel: loaded at start-up from
// CalDark.Dat, replaced when the dark is stored again, and handed to the spectrometer with a
// spectrum. Empty when there is none. The calibration files declare the same type.
using ChipDarks = std::array<std::vector<double>, 3>;

}  // namespace led
