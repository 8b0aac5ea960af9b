/*
 * Checks how JudgeLed turns item verdicts and measured values into a bin and a good flag. The
 * fixture builds a two-chip recipe with a small bin table and a measurement with every item
 * passed. Each test changes verdicts, values or the recipe. Judge rebuilds the selected columns
 * from the recipe before judging, so recipe changes made inside a test take effect. The cases
 * cover table order, the first failed item, the dead-LED bin, a missing table, bins above the
 * table's size and columns naming items that do not exist.
 */
#include <gtest/gtest.h>

#include "engine/judge_led.h"
#include "grading/selected_columns.h"

namespace led::testing {
namespace {

// A recipe of two chips (IR, VF, XYZ on chip 1; VF on chip 2) whose bin table grades chip 1's
// VF into bins 4 (2.8 to 3.0) and 5 (3.0 to 3.2) within a chromaticity square.
class JudgeLedTest : public ::testing::Test {
  protected:
    JudgeLedTest() {
        recipe.intChip = 1;
        recipe.intFailBin = 44;
        // The leading 1 turns the dead-LED check on; 33 is the bin chip 1 gets when the LED is
        // dead.
        recipe.DeadLed = {1, 33, 34, 35};
        recipe.chips[0].items = {{.name = "IR", .failBin = 3},
                                 {.name = "VF", .failBin = 5},
                                 {.name = "XYZ", .failBin = 6}};
        recipe.chips[1].items = {{.name = "VF", .failBin = 7}};
        recipe.chips[2].items = {{.name = "VF", .failBin = 8}};  // beyond the package's chips
        BinTable& table = recipe.binTable;
        // Only chip 1 has columns: two for its VF range (low, high) and eight for the corners of
        // its XYZ square as x, y pairs.
        table.columnCounts = {10, 0, 0};
        table.columnNames = {"C1-VF", "C1-VF"};
        for (int i = 0; i < 8; ++i)
            table.columnNames.push_back("C1-XYZ");
        table.ResizeBins(50);
        // Corners (0.3,0.3), (0.4,0.3), (0.4,0.4) and (0.3,0.4).
        const char* square[] = {"0.3", "0.3", "0.4", "0.3", "0.4", "0.4", "0.3", "0.4"};
        for (int bin : {4, 5}) {
            table.SetCell(bin, 0, bin == 4 ? "2.8" : "3.0");
            table.SetCell(bin, 1, bin == 4 ? "3.0" : "3.2");
            for (int i = 0; i < 8; ++i)
                table.SetCell(bin, 2 + i, square[i]);
        }
        measurement = LedMeasurement::For(recipe);
        for (auto& chip : measurement.chips) {
            // Every item starts passed, so only the verdicts a test sets can fail the LED.
            for (ItemResult& item : chip.items)
                item.verdict = ItemVerdict::Passed;
        }
        // VF 3.1 lies only in bin 5's range and (0.35, 0.35) lies inside the square, so the
        // default judgement is bin 5.
        measurement.chips[0].items[1].value = 3.1;
        measurement.chips[0].items[2].x = 0.35;
        measurement.chips[0].items[2].y = 0.35;
    }

    LedJudgement Judge() const {
        const auto selected =
            BuildSelectedColumns(recipe.binTable, ItemNamesByChip(recipe), recipe.ChipsInUse());
        return JudgeLed(recipe, selected, measurement);
    }

    void Set(int chip, int item, ItemVerdict verdict) {
        measurement.chips[chip].items[item].verdict = verdict;
    }

    Recipe recipe;
    LedMeasurement measurement;
};

TEST_F(JudgeLedTest, GoodLedGetsTheFirstMatchingRowOfTheTable) {
    EXPECT_EQ(Judge().bin, 5);
    EXPECT_TRUE(Judge().good);
    measurement.chips[0].items[1].value = 3.0;  // both rows match: the lower bin wins
    EXPECT_EQ(Judge().bin, 4);
    measurement.chips[0].items[2].x = 0.45;  // outside the square
    // With no row matching, a good LED gets the recipe's fail bin 44.
    EXPECT_EQ(Judge().bin, 44);
    EXPECT_TRUE(Judge().good);
}

TEST_F(JudgeLedTest, FirstFailedItemGivesTheBinChipsInOrder) {
    struct Case {
        const char* name;
        std::vector<std::tuple<int, int, ItemVerdict>> verdicts;
        int bin;
        bool good;
    };
    // Failed items are taken chip by chip in item order. IR's bin 3 beats VF's 5, and chip 1's XYZ
    // bin 6 beats chip 2's 7.
    const Case cases[] = {
        {"IrAndVfFail", {{0, 0, ItemVerdict::Failed}, {0, 1, ItemVerdict::Failed}}, 3, false},
        {"ChipTwoFirstItemFails", {{1, 0, ItemVerdict::Failed}}, 7, false},
        {"ChipOneBeforeChipTwo",
         {{0, 2, ItemVerdict::Failed}, {1, 0, ItemVerdict::Failed}},
         6,
         false},
        {"NotMeasuredAndUnjudgedDoNotFail",
         {{0, 0, ItemVerdict::NotMeasured}, {1, 0, ItemVerdict::Unjudged}},
         5,
         true},
        {"ChipBeyondThePackageIsNotJudged", {{2, 0, ItemVerdict::Failed}}, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& chip : measurement.chips) {
            // Reset for each case, since the fixture's measurement carries over between loop
            // iterations.
            for (ItemResult& item : chip.items)
                item.verdict = ItemVerdict::Passed;
        }
        for (const auto& [chip, item, verdict] : c.verdicts)
            Set(chip, item, verdict);
        const LedJudgement judgement = Judge();
        EXPECT_EQ(judgement.bin, c.bin);
        EXPECT_EQ(judgement.good, c.good);
    }
}

TEST_F(JudgeLedTest, DeadLedGetsChipOnesDeadBinEvenWithFailedItems) {
    Set(0, 0, ItemVerdict::Failed);
    measurement.deadLed = true;
    // The dead bin 33 wins over IR's failure bin 3.
    EXPECT_EQ(Judge().bin, 33);
    EXPECT_FALSE(Judge().good);
}

TEST_F(JudgeLedTest, WithoutATableEveryGoodLedGetsTheFailBin) {
    recipe.binTable = {};
    EXPECT_EQ(Judge().bin, 44);
    EXPECT_TRUE(Judge().good);
}

TEST_F(JudgeLedTest, BinsTypedAboveTheMachinesBinsAreReturnedAsTheyAre) {
    // 600 is past the 50 bins the table holds.
    recipe.chips[0].items[0].failBin = 600;
    Set(0, 0, ItemVerdict::Failed);
    EXPECT_EQ(Judge().bin, 600);
}

TEST_F(JudgeLedTest, ColumnsNamingNoMeasuredItemNeverMatch) {
    // Item 9 does not exist on chip 1 and chip index 5 does not exist, so neither column matches
    // and the LED falls to the fail bin.
    const std::vector<SelectedColumn> stale = {
        {.firstColumn = 0, .chip = 0, .item = 9},
        {.firstColumn = 2, .chip = 5, .item = 0, .quadrangle = true}};
    EXPECT_EQ(JudgeLed(recipe, stale, measurement).bin, 44);
}

}  // namespace
}  // namespace led::testing
