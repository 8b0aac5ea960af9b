#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace led {

// Every colour computation runs on one grid: 1 nm steps from 360 to 830 nm, the range and step
// of the colour-matching functions.
inline constexpr int kGridFirstNm = 360;
inline constexpr int kGridLastNm = 830;
inline constexpr int kGridSize = kGridLastNm - kGridFirstNm + 1;
using GridSpectrum = std::array<double, kGridSize>;

constexpr double GridWavelength(int k) {
    return kGridFirstNm + k;
}

bool StrictlyRising(std::span<const double> values);

// Linear interpolation from samples at rising wavelengths onto the grid, worked out once for a
// set of wavelengths so that each spectrum costs one multiply-add per grid point. Grid points
// outside the sampled range get 0; wavelengths that do not rise strictly map nothing (every
// grid point 0).
class GridResampler {
  public:
    GridResampler();
    explicit GridResampler(std::span<const double> wavelengths);

    // values: one per wavelength given at construction; missing ones count as 0.
    void Resample(std::span<const double> values, GridSpectrum& out) const;

  private:
    std::array<int, kGridSize> lower_;  // sample at or below each grid point; -1 outside
    std::array<double, kGridSize> fraction_;
};

GridSpectrum ResampleToGrid(std::span<const double> wavelengths, std::span<const double> values);

// A table at a regular step from first_nm (such as the 5 nm CIE tables), interpolated linearly
// onto the grid; grid points outside the table get 0.
GridSpectrum GridFromRegularTable(std::span<const double> values, int first_nm, int step_nm);

}  // namespace led
