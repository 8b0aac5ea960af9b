/*
 * Checks BinLookup, which returns the index of the first bin row whose limit cells accept every
 * selected reading, or nullopt when none does. Each SelectedColumn names the first table column of
 * a group and ends with a flag that marks an eight-cell quadrangle group instead of a min/max
 * pair. Readings are matched to selections by position: a pair group reads the reading's first
 * number, and a quadrangle group reads its second and third as x and y. Tables come from
 * MakeTable, with one heading name per column and one row of cell texts per bin.
 */
#include "grading/bin_lookup.h"

#include <gtest/gtest.h>

#include <limits>

#include "table_builder.h"

namespace led {
namespace {

using ::led::testing::Concat;
using ::led::testing::Group;
using ::led::testing::MakeTable;

// Stands for a reading that failed to measure; no limit may accept it.
const double kNan = std::numeric_limits<double>::quiet_NaN();

// Chip 1 graded on VF, then IV.
const std::vector<SelectedColumn> kVfThenIv{{0, 0, 0, false}, {2, 0, 1, false}};

// Chip 1 owns four columns: VF limits in columns 0 and 1, IV limits in columns 2 and 3, which is
// where kVfThenIv points.
BinTable VfIvTable(const std::vector<std::vector<std::string>>& rows) {
    return MakeTable({4, 0, 0}, Concat({Group("C1-VF", 2), Group("C1-IV", 2)}), rows);
}

// Takes the readings as a braced list so each case can write them inline.
std::optional<int> Lookup(const BinTable& table, const std::vector<SelectedColumn>& selected,
                          const std::vector<LookupReading>& readings) {
    return BinLookup(table, selected, readings);
}

// Both ends of a pair are inclusive: 2.8 and 3.0 pass, while values just past either end fail, and
// NaN fails because it is neither above the minimum nor below the maximum.
TEST(BinLookup, LimitPairsIncludeTheirEndsAndFailWhatIsNotANumber) {
    const BinTable table = MakeTable({2, 0, 0}, Group("C1-VF", 2), {{"2.8", "3.0"}});
    const std::vector<SelectedColumn> vf{{0, 0, 0, false}};
    struct Case {
        double value;
        std::optional<int> bin;
    } cases[] = {{2.8, 0},
                 {3.0, 0},
                 {2.9, 0},
                 {2.7999999, std::nullopt},
                 {3.0000001, std::nullopt},
                 {kNan, std::nullopt}};
    // The streamed value names the failing case in the test output.
    for (const Case& c : cases)
        EXPECT_EQ(Lookup(table, vf, {{c.value, 0, 0}}), c.bin) << c.value;
}

// A blank or NULL pair puts no condition on a group, unless it is the last selected group, which
// then matches nothing. So VF 99 passes a row with empty VF cells when IV holds, but an empty IV
// row never matches. One empty side only drops that bound: IV 1e9 passes a row with a minimum of
// 1.0 and no maximum.
TEST(BinLookup, EmptyCellsSetNoConditionButAnEmptyLastGroupNeverMatches) {
    struct Case {
        const char* what;
        std::vector<std::string> row;  // VF min, max, IV min, max
        double vf;
        double iv;
        std::optional<int> bin;
    } cases[] = {
        {"VF empty, IV holds", {"", "", "1.0", "2.0"}, 99.0, 1.5, 0},
        {"VF NULL, IV holds", {"NULL", "NULL", "1.0", "2.0"}, kNan, 1.5, 0},
        {"VF empty, IV fails", {"", "", "1.0", "2.0"}, 3.0, 2.5, std::nullopt},
        {"VF holds, IV empty", {"2.8", "3.0", "", ""}, 2.9, 1.5, std::nullopt},
        {"VF holds, IV NULL", {"2.8", "3.0", "NULL", "NULL"}, 2.9, 1.5, std::nullopt},
        {"all empty", {"", "", "", ""}, 2.9, 1.5, std::nullopt},
        {"IV without upper limit", {"2.8", "3.0", "1.0", ""}, 2.9, 1e9, 0},
        {"IV without upper limit, below", {"2.8", "3.0", "1.0", "NULL"}, 2.9, 0.5, std::nullopt},
        {"negative limits", {"-3.0", "-2.8", "-1", "1"}, -2.9, 0.0, 0},
    };
    // Each case builds a fresh one-row table, so a match can only be bin 0.
    for (const Case& c : cases) {
        EXPECT_EQ(Lookup(VfIvTable({c.row}), kVfThenIv, {{c.vf, 0, 0}, {c.iv, 0, 0}}), c.bin)
            << c.what;
    }
}

// Bins 3 and 5 both accept the readings; the answer 3 shows that rows are tried from bin 0 upwards
// and the search stops at the first match.
TEST(BinLookup, TheFirstMatchingBinWins) {
    const std::vector<std::string> never{"9", "9", "9", "9"};
    const std::vector<std::string> match{"2.8", "3.0", "1.0", "2.0"};
    const BinTable table = VfIvTable({never, never, never, match, never, match});
    EXPECT_EQ(Lookup(table, kVfThenIv, {{2.9, 0, 0}, {1.5, 0, 0}}), 3);
}

// The quadrangle cells hold four x,y corners in order. x 0.350009 lies 9e-6 past the square's
// right edge at 0.35 and still counts as inside, while 0.350011 lies 1.1e-5 past it and fails. Bin
// 2 leaves VF empty, so any VF passes there and only the dart decides.
TEST(BinLookup, QuadranglesGradeTheChromaticity) {
    // Chip 1: VF and XYZ; bin 0 holds a quadrangle, bin 1 only VF, bin 2 another quadrangle.
    const std::vector<std::string> square{"0.30", "0.30", "0.35", "0.30",
                                          "0.35", "0.35", "0.30", "0.35"};
    const std::vector<std::string> dart{"0.40", "0.40", "0.50", "0.45",
                                        "0.40", "0.50", "0.44", "0.45"};
    // Joins a row's VF cells and XYZ cells in column order.
    auto row = [](std::vector<std::string> vf, std::vector<std::string> xyz) {
        return Concat({vf, xyz});
    };
    const BinTable table = MakeTable(
        {10, 0, 0}, Concat({Group("C1-VF", 2), Group("C1-XYZ", 8)}),
        {row({"2.8", "3.0"}, square), row({"2.8", "3.0"}, Group("", 8)), row({"", ""}, dart)});
    // The second selection starts at column 2 and is flagged as a quadrangle, so it reads the
    // reading's x and y against columns 2 to 9.
    const std::vector<SelectedColumn> selected{{0, 0, 0, false}, {2, 0, 1, true}};
    struct Case {
        const char* what;
        double vf;
        double x;
        double y;
        std::optional<int> bin;
    } cases[] = {
        {"in the square", 2.9, 0.32, 0.33, 0},
        {"on the square's edge", 2.9, 0.35, 0.33, 0},
        {"within 1e-5 of the edge", 2.9, 0.350009, 0.33, 0},
        {"beyond 1e-5 of the edge", 2.9, 0.350011, 0.33, std::nullopt},
        {"in the dart, any VF", 9.0, 0.46, 0.45, 2},
        {"in the dart's notch", 9.0, 0.42, 0.45, std::nullopt},
        {"x not a number", 9.0, kNan, 0.45, std::nullopt},
    };
    // XYZ readings leave the first number at 0 and VF readings leave x and y at 0, since each
    // group reads only its own part.
    for (const Case& c : cases) {
        EXPECT_EQ(Lookup(table, selected, {{c.vf, 0, 0}, {0, c.x, c.y}}), c.bin) << c.what;
    }
    // With XYZ selected first, VF is the last group: bin 1, whose quadrangle is empty, can
    // match now.
    const std::vector<SelectedColumn> xyz_first{{2, 0, 1, true}, {0, 0, 0, false}};
    // Point (0.5, 0.5) is outside both the square and the dart. Bin 1's empty quadrangle is no
    // longer last, so it sets no condition, and VF 2.9 makes bin 1 the match.
    EXPECT_EQ(Lookup(table, xyz_first, {{0, 0.5, 0.5}, {2.9, 0, 0}}), 1);
    // Inside the square, bin 0 matches first, before bin 1 is tried.
    EXPECT_EQ(Lookup(table, xyz_first, {{0, 0.32, 0.33}, {2.9, 0, 0}}), 0);
}

// In turn: an empty first heading name makes the table count as absent; then an empty selection,
// fewer readings than selections, and a table with no bins. Each returns nullopt.
TEST(BinLookup, NoMatchWithoutTableSelectionOrReadings) {
    const std::vector<std::string> match{"2.8", "3.0", "1.0", "2.0"};
    const std::vector<LookupReading> readings{{2.9, 0, 0}, {1.5, 0, 0}};
    BinTable absent = VfIvTable({match});
    // Only the first heading name is cleared; the cells still hold a matching row.
    absent.columnNames[0].clear();
    EXPECT_EQ(Lookup(absent, kVfThenIv, readings), std::nullopt);
    EXPECT_EQ(Lookup(VfIvTable({match}), {}, readings), std::nullopt);
    EXPECT_EQ(Lookup(VfIvTable({match}), kVfThenIv, {readings[0]}), std::nullopt);
    EXPECT_EQ(Lookup(VfIvTable({}), kVfThenIv, readings), std::nullopt);
    // A selection built for a wider table reads the missing cells as empty.
    EXPECT_EQ(Lookup(VfIvTable({match}), {{2, 0, 1, false}, {100, 0, 0, true}}, readings),
              std::nullopt);
    // Column 100 is past the table, so its cells read as empty. As the last group it blocks the
    // match, and as a first group it adds no condition and IV decides. Column -3 behaves the same
    // way.
    EXPECT_EQ(Lookup(VfIvTable({match}), {{100, 0, 0, true}, {2, 0, 1, false}}, readings), 0);
    EXPECT_EQ(Lookup(VfIvTable({match}), {{2, 0, 1, false}, {-3, 0, 0, false}}, readings),
              std::nullopt);
    EXPECT_EQ(Lookup(VfIvTable({match}), {{-3, 0, 0, false}, {2, 0, 1, false}}, readings), 0);
}

}  // namespace
}  // namespace led
