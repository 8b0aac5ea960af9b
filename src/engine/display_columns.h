#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/recipe.h"

namespace led {

// Which coordinate an XYZ item's column shows; None for every other item.
enum class XyzAxis { None, X, Y };

// One item column of the result display (result list, statistics list, data log): the chips in
// use and, per chip, its items in list order; an XYZ item gives an X and a Y column.
struct DisplayColumn {
    int chip = 0;  // 0..2
    int item = 0;  // index in the chip's item list
    XyzAxis axis = XyzAxis::None;
    std::string head;  // "C1-VF(2)", "C1-XYZ-X"
    // Decimals of a fixed-point cell ("%0.3f" has 3): a result cell and a statistics cell.
    int rowDecimals = 2;
    int statDecimals = 2;
};

std::vector<DisplayColumn> BuildDisplayColumns(const Recipe& recipe);

// The parameter rows shown above the results: drive, delay, limits and fail bin of each item.
inline constexpr int kParameterRows = 6;
inline constexpr std::array<const char*, kParameterRows> kParameterRowLabels = {
    "V", "I", "Delay", "Min", "Max", "Fail"};

// The six parameter texts of one item column. An XYZ item has no limits of its own (its region
// is the chip's quadrangle), so its X column leaves Min and Max empty and its Y column is empty.
std::array<std::string, kParameterRows> ParameterCells(const Recipe& recipe,
                                                       const DisplayColumn& column);

}  // namespace led
