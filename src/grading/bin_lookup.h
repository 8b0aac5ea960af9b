#pragma once

#include <optional>
#include <span>
#include <vector>

#include "grading/bin_table.h"
#include "grading/selected_columns.h"

namespace led {

inline constexpr double kQuadrangleTolerance = 1e-5;

// The result a selected column is graded on: the item's value, or its x and y for a
// quadrangle.
struct LookupReading {
    double value = 0.0;
    double x = 0.0;
    double y = 0.0;
};

// The first bin whose row the LED matches, or nullopt. readings[i] belongs to selected[i].
// In each row the selected groups are checked in order: a group whose first cell is empty sets
// no condition; a limit pair passes when lower <= value <= upper (an empty upper cell sets no
// upper limit; a value that is not a number fails); a quadrangle passes when the point is in
// it (an empty corner cell counts as 0). A row matches when every group passes and its last
// selected group is not empty. An absent table, no selected columns, or fewer readings than
// selected columns give nullopt.
std::optional<int> BinLookup(const BinTable& table, const std::vector<SelectedColumn>& selected,
                             std::span<const LookupReading> readings);

}  // namespace led
