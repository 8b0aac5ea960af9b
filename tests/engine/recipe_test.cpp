/*
 * Checks three parts of the recipe logic. It maps item names to their ItemType. It derives a
 * ChipSetup's flags and reverse count from its item names. It counts the chips that each intChip
 * arrangement puts in use.
 */
#include "engine/recipe.h"

#include <gtest/gtest.h>

namespace led {
namespace {

TEST(ItemTypeOfName, TakesThePartBeforeTheRepeatNumber) {
    EXPECT_EQ(ItemTypeOfName("VF"), ItemType::VF);
    EXPECT_EQ(ItemTypeOfName("VF(2)"), ItemType::VF);
    EXPECT_EQ(ItemTypeOfName("DeltaWL(12)"), ItemType::DeltaWL);
    EXPECT_EQ(ItemTypeOfName("THY"), ItemType::THY);
    // Matching is exact and case-sensitive, so a leading space, a lower-case name, a prefix, an
    // extra letter or a bare repeat number all give no type.
    for (const char* unknown : {"", "vf", "V", "VFX", "(2)", " VF"}) {
        EXPECT_EQ(ItemTypeOfName(unknown), std::nullopt) << unknown;
    }
    // Each type's own name must map back to that type, so any new ItemType needs a name that
    // ItemTypeOfName accepts.
    for (int i = 0; i < kItemTypeCount; ++i) {
        const auto type = static_cast<ItemType>(i);
        EXPECT_EQ(ItemTypeOfName(ItemTypeName(type)), type);
    }
}

TEST(ChipSetup, DerivesItsFlagsFromTheItems) {
    // In these cases, IR, VR(2) and VZ give a reverse count of 3. IE, CRI, DVF and THY make a chip
    // optical. XYZ with a repeat number sets both the optical and the xyz flag. An unknown name
    // sets nothing.
    struct Case {
        std::vector<std::string> names;
        bool optical;
        bool xyz;
        int reverse;
    } cases[] = {
        {{}, false, false, 0},
        {{"IR", "VR(2)", "VZ", "VF", "IV"}, false, false, 3},  // IV is read by the unit's probe
        {{"IE"}, true, false, 0},
        {{"CRI", "DVF", "THY"}, true, false, 0},
        {{"VF", "XYZ(2)"}, true, true, 0},
        {{"unknown"}, false, false, 0},
    };
    for (const Case& c : cases) {
        ChipSetup chip;
        for (const std::string& name : c.names) {
            chip.items.push_back({.name = name});
        }
        EXPECT_EQ(chip.HasOpticalItems(), c.optical) << ::testing::PrintToString(c.names);
        EXPECT_EQ(chip.HasXyzItem(), c.xyz) << ::testing::PrintToString(c.names);
        EXPECT_EQ(chip.ReverseItemCount(), c.reverse) << ::testing::PrintToString(c.names);
    }
}

TEST(Recipe, CountsTheChipsOfItsArrangement) {
    // Arrangement 0 uses one chip, arrangements 1 to 3 use two, and arrangements 4 and 5 use
    // three.
    const int expected[] = {1, 2, 2, 2, 3, 3};
    for (int arrangement = 0; arrangement < 6; ++arrangement) {
        Recipe recipe;
        recipe.intChip = arrangement;
        EXPECT_EQ(recipe.ChipsInUse(), expected[arrangement]) << arrangement;
    }
}

}  // namespace
}  // namespace led
