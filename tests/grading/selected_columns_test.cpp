#include "grading/selected_columns.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "table_builder.h"

namespace led {
namespace {

using ::led::testing::Concat;
using ::led::testing::Group;
using ::led::testing::MakeTable;
using ::testing::ElementsAre;

using Items = std::array<std::vector<std::string>, 3>;

TEST(BuildSelectedColumns, WalksEachChipsGroupsByTheirOwnWidths) {
    // Chip 1: VF, XYZ, IV; chip 2: VF. The XYZ item is listed first so that a walk stepping
    // by the item's width would miss the groups after the quadrangle.
    const BinTable table = MakeTable(
        {12, 2, 0},
        Concat({Group("C1-VF", 2), Group("C1-XYZ", 8), Group("C1-IV", 2), Group("C2-VF", 2)}), {});
    const Items items{{{"XYZ", "IV", "VF", "WL"}, {"IR", "VF"}, {"VF"}}};
    EXPECT_THAT(BuildSelectedColumns(table, items, 3),
                ElementsAre(SelectedColumn{2, 0, 0, true}, SelectedColumn{10, 0, 1, false},
                            SelectedColumn{0, 0, 2, false}, SelectedColumn{12, 1, 1, false}));
    EXPECT_THAT(BuildSelectedColumns(table, items, 1),
                ElementsAre(SelectedColumn{2, 0, 0, true}, SelectedColumn{10, 0, 1, false},
                            SelectedColumn{0, 0, 2, false}));
}

TEST(BuildSelectedColumns, MatchesTheWholeItemNameWithinItsOwnChip) {
    // "VF" does not take "C1-VF(2)"; chip 1's VF does not take chip 2's columns; two items of
    // one name share a column; a repeated group is taken once per occurrence.
    const BinTable table = MakeTable(
        {6, 2, 0},
        Concat({Group("C1-VF(2)", 2), Group("C1-IV", 2), Group("C1-IV", 2), Group("C2-VF", 2)}),
        {});
    const Items items{{{"VF", "IV", "IV"}, {}, {}}};
    EXPECT_THAT(BuildSelectedColumns(table, items, 2),
                ElementsAre(SelectedColumn{2, 0, 1, false}, SelectedColumn{4, 0, 1, false},
                            SelectedColumn{2, 0, 2, false}, SelectedColumn{4, 0, 2, false}));
}

TEST(BuildSelectedColumns, StaysInsideTheColumnsThereAre) {
    struct Case {
        const char* what;
        std::array<int, 3> counts;
        std::vector<std::string> names;
        std::vector<SelectedColumn> expected;
    } cases[] = {
        {"a quadrangle cut by its chip's range",
         {6, 8, 0},
         Concat({Group("C1-XYZ", 6), Group("C2-XYZ", 8)}),
         {{6, 1, 0, true}}},
        {"fewer names than columns", {4, 0, 0}, Group("C1-XYZ", 2), {}},
        {"a negative count", {-4, 2, 0}, Group("C2-XYZ", 2), {}},
        {"counts far beyond the table",
         {2147483647, 2147483647, 2},
         Group("C1-XYZ", 8),
         {{0, 0, 0, true}}},
    };
    for (const Case& c : cases) {
        const BinTable table = MakeTable(c.counts, c.names, {});
        EXPECT_EQ(BuildSelectedColumns(table, Items{{{"XYZ"}, {"XYZ"}, {"XYZ"}}}, 3), c.expected)
            << c.what;
    }
}

TEST(BuildSelectedColumns, TakesAtMost102Entries) {
    const BinTable table = MakeTable({102, 0, 0}, Group("C1-VF", 102), {});
    const std::vector<SelectedColumn> selected =
        BuildSelectedColumns(table, Items{{{"VF", "VF", "VF"}, {}, {}}}, 1);
    ASSERT_EQ(selected.size(), 102u);
    EXPECT_EQ(selected[50], (SelectedColumn{100, 0, 0, false}));
    EXPECT_EQ(selected[101], (SelectedColumn{100, 0, 1, false}));
}

}  // namespace
}  // namespace led
