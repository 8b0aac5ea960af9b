#pragma once

#include <array>
#include <string>
#include <vector>

#include "grading/bin_table.h"

namespace led {

inline constexpr int kMaxSelectedColumns = 102;

// A column group of the bin table that grading checks, and the test item whose result it
// reads: chip (0..2) and item index into the recipe's item lists.
struct SelectedColumn {
    int firstColumn = 0;
    int chip = 0;
    int item = 0;
    bool quadrangle = false;  // 8 corner columns; otherwise a lower and an upper limit
    friend bool operator==(const SelectedColumn&, const SelectedColumn&) = default;
};

// For each chip in use and each of its items in list order, every group in the chip's column
// range whose name after the hyphen is the item's name. The groups are walked by their own
// names' widths; a group that does not fit in its chip's range is not taken. At most
// kMaxSelectedColumns entries.
std::vector<SelectedColumn> BuildSelectedColumns(
    const BinTable& table, const std::array<std::vector<std::string>, 3>& item_names_by_chip,
    int chips_in_use);

}  // namespace led
