/*
 * Maps item type names to the ItemType enum by their position in one table, and answers simple
 * questions about a recipe's item lists and chip count. A name's type is its text before the first
 * '(' looked up in that table. The reverse and optical type classes rest on the enum order
 * matching the table order.
 */
#include "engine/recipe.h"

#include <algorithm>

namespace led {
namespace {

// The order must match ItemType: ItemTypeName indexes this array by the enum value, and
// ItemTypeOfName turns the found position back into one.
constexpr std::array<std::string_view, kItemTypeCount> kItemTypeNames = {
    "IR",  "VR", "VZ",  "VF",      "IF",  "IV",  "IE",  "LE",  "LV",
    "XYZ", "WL", "PWL", "DeltaWL", "PUR", "CCT", "CRI", "DVF", "THY",
};

}  // namespace

std::string_view ItemTypeName(ItemType type) {
    // type is expected to be one of the kItemTypeCount enum values.
    return kItemTypeNames[static_cast<size_t>(type)];
}

std::optional<ItemType> ItemTypeOfName(std::string_view item_name) {
    // With no '(' present, find returns npos and substr keeps the whole name. Example: "VF(2)" and
    // "VF" both look up "VF". The match is exact and case-sensitive.
    const std::string_view type_name = item_name.substr(0, item_name.find('('));
    const auto found = std::find(kItemTypeNames.begin(), kItemTypeNames.end(), type_name);
    if (found == kItemTypeNames.end()) {
        return std::nullopt;
    }
    return static_cast<ItemType>(found - kItemTypeNames.begin());
}

bool IsReverseType(ItemType type) {
    return type == ItemType::IR || type == ItemType::VR || type == ItemType::VZ;
}

bool IsOpticalType(ItemType type) {
    // A range over the enum order: IE, LE, LV, XYZ, WL, PWL, DeltaWL, PUR, CCT and CRI count as
    // optical, while DVF and THY do not.
    return type >= ItemType::IE && type <= ItemType::CRI;
}

bool ChipSetup::HasOpticalItems() const {
    return std::any_of(items.begin(), items.end(), [](const TestItem& item) {
        const std::optional<ItemType> type = item.Type();
        return type && IsOpticalType(*type);
    });
}

bool ChipSetup::HasXyzItem() const {
    return std::any_of(items.begin(), items.end(),
                       [](const TestItem& item) { return item.IsXyz(); });
}

int ChipSetup::ReverseItemCount() const {
    // Items whose name has no known type are left out of the count.
    return static_cast<int>(std::count_if(items.begin(), items.end(), [](const TestItem& item) {
        const std::optional<ItemType> type = item.Type();
        return type && IsReverseType(*type);
    }));
}

int Recipe::ChipsInUse() const {
    if (intChip >= 4) {
        return 3;
    }
    if (intChip >= 1) {
        return 2;
    }
    return 1;
}

// Copies each slot's item names in list order, and slots without items give empty vectors.
std::array<std::vector<std::string>, kChipSlots> ItemNamesByChip(const Recipe& recipe) {
    std::array<std::vector<std::string>, kChipSlots> names;
    for (size_t chip = 0; chip < names.size(); ++chip) {
        for (const TestItem& item : recipe.chips[chip].items) {
            names[chip].push_back(item.name);
        }
    }
    return names;
}

}  // namespace led
