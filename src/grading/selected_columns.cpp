/*
 * Lists the column groups that grading checks. It matches each in-use chip's item names against
 * the names heading that chip's column range, stepping through the range by the width each group's
 * own name gives.
 */
#include "grading/selected_columns.h"

#include <algorithm>

#include "grading/column_name.h"

namespace led {

std::vector<SelectedColumn> BuildSelectedColumns(
    const BinTable& table, const std::array<std::vector<std::string>, 3>& item_names_by_chip,
    int chips_in_use) {
    std::vector<SelectedColumn> selected;
    const int chips = std::clamp(chips_in_use, 0, 3);
    for (int chip = 0; chip < chips; ++chip) {
        const int first = table.FirstColumnOfChip(chip);
        const int end = first + table.ColumnsOfChip(chip);
        const std::vector<std::string>& items = item_names_by_chip[static_cast<size_t>(chip)];
        for (size_t item = 0; item < items.size(); ++item) {
            // An empty item name would match every column whose name has no hyphen, so it is
            // skipped.
            if (items[item].empty())
                continue;
            int column = first;
            while (column < end) {
                const std::string& name = table.ColumnName(column);
                const int width = GroupWidthOfColumnName(name);
                if (column + width > end)
                    break;
                if (ItemOfColumnName(name) == items[item]) {
                    // The cap is checked before each push, so the list stops at exactly
                    // kMaxSelectedColumns and later items are not searched.
                    if (selected.size() == kMaxSelectedColumns)
                        return selected;
                    selected.push_back(
                        {column, chip, static_cast<int>(item), width == kQuadrangleWidth});
                }
                column += width;
            }
        }
    }
    return selected;
}

}  // namespace led
