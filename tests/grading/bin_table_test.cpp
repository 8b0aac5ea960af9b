/*
 * Checks BinTable as a grid of cell texts with one row per bin. The tests cover a numeric reading
 * of each cell, reads and writes outside the grid, equality by content, per-chip column ranges
 * clamped to 102 columns, and the cap on the bin count. Out-of-range reads give an empty text or
 * no number instead of failing.
 */
#include "grading/bin_table.h"

#include <gtest/gtest.h>

#include <climits>

namespace led {
namespace {

// Column 101 stores a value and column 102 is dropped, so a row has 102 columns. Bin 2 is past the
// two bins made by ResizeBins(2), and bin -1 is before them. "NULL" and never-set cells give no
// number; RowNumbers returns one entry per column of an existing row and nothing for a missing
// bin.
TEST(BinTable, CellsKeepTheirNumbers) {
    BinTable table;
    table.ResizeBins(2);
    table.SetCell(1, 4, "-2.5");
    table.SetCell(1, 5, "NULL");
    table.SetCell(1, 101, "7");
    table.SetCell(1, 102, "8");  // past the last column
    table.SetCell(2, 0, "9");    // past the last bin
    EXPECT_EQ(table.CellNumber(1, 4), -2.5);
    EXPECT_EQ(table.Cell(1, 5), "NULL");
    EXPECT_EQ(table.CellNumber(1, 5), std::nullopt);
    EXPECT_EQ(table.CellNumber(1, 3), std::nullopt);
    EXPECT_EQ(table.CellNumber(1, 101), 7.0);
    EXPECT_EQ(table.Cell(1, 102), "");
    EXPECT_EQ(table.Cell(2, 0), "");
    EXPECT_EQ(table.Cell(-1, 0), "");
    EXPECT_EQ(table.RowNumbers(1).size(), 102u);
    EXPECT_TRUE(table.RowNumbers(5).empty());
}

// Setting a cell to "" counts the same as never setting it, even past the columns used so far.
// ClearCells empties the whole row, so "1" is gone and the row then yields no numbers.
TEST(BinTable, TablesWithTheSameCellsAreEqualHoweverTheyWereFilled) {
    BinTable filled;
    filled.ResizeBins(1);
    filled.SetCell(0, 0, "1");
    BinTable churned = filled;
    churned.SetCell(0, 9, "5");
    churned.SetCell(0, 9, "");
    churned.SetCell(0, 50, "");
    EXPECT_EQ(churned, filled);
    churned.ClearCells(0);
    EXPECT_NE(churned, filled);
    EXPECT_EQ(churned.RowNumbers(0).size(), 0u);
}

// Negative counts are read as 0 and the total stops at 102. Each chip starts where the previous
// one ends and gets only the columns left. For {60, 60, 60}, chip 2 starts at 60 and gets 42 to
// reach 102, and chip 3 starts at 102 with none left. INT_MAX counts give the same clamping
// without overflow.
TEST(BinTable, ColumnRangesStayWithinTheTable) {
    struct Case {
        std::array<int, 3> counts;
        int total;
        std::array<int, 3> first;
        std::array<int, 3> width;
    } cases[] = {
        {{10, 8, 2}, 20, {0, 10, 18}, {10, 8, 2}},
        {{-5, 4, 0}, 4, {0, 0, 4}, {0, 4, 0}},
        {{60, 60, 60}, 102, {0, 60, 102}, {60, 42, 0}},
        {{INT_MAX, INT_MAX, INT_MAX}, 102, {0, 102, 102}, {102, 0, 0}},
    };
    for (const Case& c : cases) {
        BinTable table;
        table.columnCounts = c.counts;
        EXPECT_EQ(table.ColumnTotal(), c.total) << c.counts[0];
        for (int chip = 0; chip < 3; ++chip) {
            EXPECT_EQ(table.FirstColumnOfChip(chip), c.first[chip]) << c.counts[0] << " " << chip;
            EXPECT_EQ(table.ColumnsOfChip(chip), c.width[chip]) << c.counts[0] << " " << chip;
        }
    }
}

// A request for 600 bins is cut to kMaxBins and keeps the code of bin 2. A negative size leaves no
// bins.
TEST(BinTable, ResizingKeepsRowsUpToTheMachineLimit) {
    BinTable table;
    table.ResizeBins(3);
    table.SetBinCode(2, "B");
    table.ResizeBins(600);
    EXPECT_EQ(table.BinCount(), kMaxBins);
    EXPECT_EQ(table.BinCode(2), "B");
    table.ResizeBins(-1);
    EXPECT_EQ(table.BinCount(), 0);
}

}  // namespace
}  // namespace led
