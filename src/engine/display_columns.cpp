/*
 * Builds the result display's column list from a recipe, and the parameter texts shown above each
 * column. BuildDisplayColumns walks the chips in use and each chip's items in list order, giving
 * an XYZ item two columns. RowDecimals and StatDecimals pick the fixed-point places for each item
 * type. ParameterCells finds the item again through the column's chip and item index.
 */
#include "engine/display_columns.h"

#include "common/printf.h"

namespace led {
namespace {

// An unknown type gets 2 decimals, IR gets 6, XYZ gets 4, and the listed electrical and intensity
// types get 3.
int RowDecimals(std::optional<ItemType> type) {
    if (!type)
        return 2;
    switch (*type) {
        case ItemType::VF:
        case ItemType::VR:
        case ItemType::VZ:
        case ItemType::IF:
        case ItemType::DVF:
        case ItemType::THY:
        case ItemType::IV:
        case ItemType::IE:
        case ItemType::LV:
        case ItemType::LE:
            return 3;
        case ItemType::IR:
            return 6;
        case ItemType::XYZ:
            return 4;
        default:
            return 2;
    }
}

// The statistics show the intensities with two decimals, unlike the result cells.
int StatDecimals(std::optional<ItemType> type) {
    // A nullopt type compares unequal to every ItemType. So IV shows 3 decimals in result cells
    // and 2 in statistics, while VF shows 3 in both.
    const bool intensity = type == ItemType::IV || type == ItemType::IE ||
                           type == ItemType::LV || type == ItemType::LE;
    return intensity ? 2 : RowDecimals(type);
}

}  // namespace

std::vector<DisplayColumn> BuildDisplayColumns(const Recipe& recipe) {
    std::vector<DisplayColumn> columns;
    // Covers chips 0 up to ChipsInUse() - 1; item indices restart at 0 for each chip.
    for (int chip = 0; chip < recipe.ChipsInUse(); ++chip) {
        const std::vector<TestItem>& items = recipe.chips[static_cast<size_t>(chip)].items;
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            const TestItem& item = items[static_cast<size_t>(i)];
            const std::optional<ItemType> type = item.Type();
            DisplayColumn column;
            column.chip = chip;
            column.item = i;
            column.rowDecimals = RowDecimals(type);
            column.statDecimals = StatDecimals(type);
            if (type == ItemType::XYZ) {
                // The X column is pushed as a copy, then the same column becomes the Y column.
                // Both keep the chip, item index and decimals, so an XYZ item on chip 0 gives
                // "C1-XYZ-X" and "C1-XYZ-Y".
                column.axis = XyzAxis::X;
                column.head = Printf("C%d-XYZ-X", chip + 1);
                columns.push_back(column);
                column.axis = XyzAxis::Y;
                column.head = Printf("C%d-XYZ-Y", chip + 1);
            } else {
                // Chips are numbered from 1 in the head, so an item named "VF(2)" on chip index 1
                // becomes "C2-VF(2)".
                column.head = Printf("C%d-%s", chip + 1, item.name.c_str());
            }
            columns.push_back(std::move(column));
        }
    }
    return columns;
}

std::array<std::string, kParameterRows> ParameterCells(const Recipe& recipe,
                                                       const DisplayColumn& column) {
    // A Y column, or a column whose chip or item is out of range, gets six empty strings.
    if (column.axis == XyzAxis::Y || column.chip < 0 || column.chip >= kChipSlots)
        return {};
    const std::vector<TestItem>& items = recipe.chips[static_cast<size_t>(column.chip)].items;
    if (column.item < 0 || column.item >= static_cast<int>(items.size()))
        return {};
    const TestItem& item = items[static_cast<size_t>(column.item)];
    const bool limits = column.axis == XyzAxis::None;
    // Drive takes one decimal and limits take three, so a vComp of 2.5 shows "2.5" and a min of
    // 1.8 shows "1.800".
    return {Printf("%0.1f", item.vComp),
            Printf("%0.1f", item.iComp),
            Printf("%d", item.delayMs),
            limits ? Printf("%0.3f", item.min) : std::string(),
            limits ? Printf("%0.3f", item.max) : std::string(),
            Printf("%d", item.failBin)};
}

}  // namespace led
