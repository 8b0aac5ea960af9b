/*
 * Exercises ResultBook on a fixture recipe whose arrangement shows two chips, feeding it
 * LedReports built by GoodLed and altered per test. Rows are read two ways: StoredRow gives
 * storage order, oldest first, and ViewRow gives the listed order, newest first, below the
 * parameter rows when they are shown. The tests cover column heads, the per-type number formats
 * and the dash and NULL cases. They also cover the 10000-row store and its 1000-row view, the
 * parameter and statistic rows, the counters, test time and speed, and what Clear and Rebuild
 * reset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/printf.h"
#include "engine/result_book.h"

namespace led::testing {
namespace {

// Two chips in use: IR, VF, IV, XYZ, WL on chip 1 and VF(2) on chip 2; chip 3 has an item
// that the two-chip package never shows. Ten bins with codes B0..B9.
class ResultBookTest : public ::testing::Test {
  protected:
    // The bin count handed to Rebuild, giving bins 0 to 9 with codes B0 to B9.
    static constexpr int kBins = 10;

    // intChip 1 puts two chips in use, so chip 3's item never becomes a column until a test
    // changes the arrangement. Rebuild runs last, after the items and bin codes it reads are in
    // place.
    ResultBookTest() {
        recipe.intChip = 1;
        recipe.chips[0].items = {
            {.name = "IR", .delayMs = 2, .vComp = 5, .iComp = 0.1, .max = 10, .failBin = 3},
            {.name = "VF",
             .delayMs = 3,
             .vComp = 5,
             .iComp = 20,
             .min = 2.6,
             .max = 3.6,
             .failBin = 5},
            {.name = "IV", .failBin = 6},
            {.name = "XYZ", .delayMs = 7, .vComp = 3.25, .iComp = 15, .failBin = 8},
            {.name = "WL", .failBin = 9},
        };
        recipe.chips[1].items = {{.name = "VF(2)", .failBin = 4}};
        // This item only shows up once intChip selects three chips, as the C3-VF column in the
        // heads test.
        recipe.chips[2].items = {{.name = "VF", .failBin = 4}};
        // The table must be resized before SetBinCode can name bins 0 to 9.
        recipe.binTable.ResizeBins(kBins);
        for (int bin = 0; bin < kBins; ++bin)
            recipe.binTable.SetBinCode(bin, Printf("B%d", bin));
        book.Rebuild(recipe, kBins);
    }

    // A good LED with every item passed: IR 0.0123456789, VF 3.14159, IV 12.34567,
    // XYZ (0.312345, 0.329876), WL 525.456 and chip 2's VF 2.9.
    LedReport GoodLed(int index) const {
        LedReport report;
        report.index = index;
        report.chipCount = 2;
        // For(recipe) gives each chip one ItemResult per recipe item, so chip 1 has the five slots
        // that the values array fills in order.
        report.measurement = LedMeasurement::For(recipe);
        const double values[] = {0.0123456789, 3.14159, 12.34567, 0.0, 525.456};
        std::vector<ItemResult>& chip1 = report.measurement.chips[0].items;
        for (size_t i = 0; i < chip1.size(); ++i)
            chip1[i] = {.value = values[i], .verdict = ItemVerdict::Passed};
        // An XYZ result carries its pair in x and y instead of value, so the 0.0 placeholder from
        // the array is replaced here.
        chip1[3] = {.x = 0.312345, .y = 0.329876, .verdict = ItemVerdict::Passed};
        // A stop index equal to the item count leaves every item reached, whereas stopIndex 1 in a
        // later test cuts off the items after VF.
        report.measurement.chips[0].stopIndex = 5;
        report.measurement.chips[1].items[0] = {.value = 2.9, .verdict = ItemVerdict::Passed};
        report.measurement.chips[1].stopIndex = 1;
        // shownBin fills the BIN column and picks the BinCode, so this good LED lists as "2" and
        // "B2".
        report.shownBin = 2;
        // Each report carries running totals, and the book takes its counters from the latest
        // report, so tested rises with the LED number; the speed test relies on this.
        report.counters.tested = index + 1;
        report.counters.good = index + 1;
        return report;
    }

    std::vector<std::string> StoredRow(int row) const {
        std::vector<std::string> cells;
        for (int column = 0; column < book.ListColumnCount(); ++column)
            cells.emplace_back(book.StoredCell(row, column));
        return cells;
    }

    std::vector<std::string> ViewRow(int row) const {
        std::vector<std::string> cells;
        for (int column = 0; column < book.ListColumnCount(); ++column)
            cells.emplace_back(book.ViewCell(row, column));
        return cells;
    }

    std::vector<std::string> StatisticRowTexts(StatisticRow row) const {
        std::vector<std::string> cells;
        // Statistic cells run over the item columns only (7 here, with XYZ split in two), not over
        // Num, BIN or BinCode.
        for (int column = 0; column < static_cast<int>(book.ItemColumns().size()); ++column)
            cells.push_back(book.StatisticCell(row, column));
        return cells;
    }

    Recipe recipe;
    ResultBook book;
};

using Cells = std::vector<std::string>;

TEST_F(ResultBookTest, ColumnsFollowTheChipsInUseAndSplitXyz) {
    Cells heads;
    for (int column = 0; column < book.ListColumnCount(); ++column)
        heads.emplace_back(book.ListHead(column));
    // The layout is Num, then one column per item prefixed with its chip, with XYZ split into -X
    // and -Y, then BIN and BinCode. A head past the last column is empty.
    EXPECT_EQ(heads, (Cells{"Num", "C1-IR", "C1-VF", "C1-IV", "C1-XYZ-X", "C1-XYZ-Y", "C1-WL",
                            "C2-VF(2)", "BIN", "BinCode"}));
    EXPECT_EQ(book.ListHead(book.ListColumnCount()), "");

    // With one chip in use the five chip-1 items become six columns because XYZ splits.
    recipe.intChip = 0;
    book.Rebuild(recipe, kBins);
    EXPECT_EQ(book.ItemColumns().size(), 6u);
    recipe.intChip = 4;
    book.Rebuild(recipe, kBins);
    EXPECT_EQ(book.ItemColumns().back().head, "C3-VF");
}

// The number of decimals depends on the item type: IR has six, VF has three, IV has three, XYZ has
// four and WL has two. Num counts from 1, so index 0 lists as "1".
TEST_F(ResultBookTest, ResultRowFormatsEachTypeAndNamesTheBin) {
    book.Add(GoodLed(0));
    EXPECT_EQ(StoredRow(0), (Cells{"1", "0.012346", "3.142", "12.346", "0.3123", "0.3299", "525.46",
                                   "2.900", "2", "B2"}));
}

TEST_F(ResultBookTest, ItemsAfterTheStopAndItemsNotMeasuredShowDashes) {
    LedReport report = GoodLed(0);
    ChipMeasurement& chip1 = report.measurement.chips[0];
    chip1.stopIndex = 1;  // VF failed: IV, XYZ and WL were not reached
    // A failed item still shows its value (3.900); only the items after the stop index, and chip
    // 2's not-measured item, turn into dashes.
    chip1.items[1] = {.value = 3.9, .verdict = ItemVerdict::Failed};
    report.measurement.chips[1].items[0].verdict = ItemVerdict::NotMeasured;
    report.shownBin = 5;
    book.Add(report);
    EXPECT_EQ(StoredRow(0),
              (Cells{"1", "0.012346", "3.900", "--", "--", "--", "--", "--", "5", "B5"}));
}

// An unmeasurable LED shows NULL in every item column but keeps its bin, while a dead LED shows
// dashes and the bin it was given.
TEST_F(ResultBookTest, NotMeasurableAndDeadLedRows) {
    LedReport unserved = GoodLed(0);
    unserved.measurement.measurable = false;
    LedReport dead = GoodLed(1);
    dead.measurement.deadLed = true;
    dead.shownBin = 7;
    book.Add(unserved);
    book.Add(dead);
    EXPECT_EQ(StoredRow(0),
              (Cells{"1", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "2", "B2"}));
    EXPECT_EQ(StoredRow(1), (Cells{"2", "--", "--", "--", "--", "--", "--", "--", "7", "B7"}));
}

// Every value is checked at every precision against Printf itself, including ties, negative zero,
// values too small to show, very large magnitudes, infinities and NaNs of either sign.
TEST(RowTextTest, PrintsNumbersAsPrintfDoesWhateverTheirSize) {
    // Exact ties (0.125, 0.375, 0.0625) round to even as printf does; 2.675 lies below its tie.
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.125,  0.375, 0.0625, 2.675, 0.0005, -0.0004,      -0.0,
                             2.5e-7, 1e300, -1e300, inf,   -inf,   std::nan(""), -std::nan("")};
    for (int decimals : {2, 3, 4, 6}) {
        RowText row;
        for (double value : values)
            row.AddFixed(value, decimals);
        for (int i = 0; i < static_cast<int>(std::size(values)); ++i)
            EXPECT_EQ(row.Cell(i), Printf("%0.*f", decimals, values[i])) << values[i];
    }
}

TEST_F(ResultBookTest, KeepsTheNewest10000RowsAndListsTheNewestFirst) {
    // One row past the capacity drops the oldest row: after 10001 adds, stored row 0 is LED 2 and
    // the last stored row is LED 10001.
    for (int i = 0; i < 10001; ++i)
        book.Add(GoodLed(i));
    ASSERT_EQ(book.StoredRowCount(), 10000);
    EXPECT_EQ(book.StoredCell(0, 0), "2");  // row 1 was dropped
    EXPECT_EQ(book.StoredCell(9999, 0), "10001");

    // The view lists only the newest 1000 rows, newest first (LED 10001 down to 9002). A view row
    // past the end reads empty.
    ASSERT_EQ(book.ViewRowCount(), 1000);
    EXPECT_EQ(book.ViewCell(0, 0), "10001");
    EXPECT_EQ(book.ViewCell(999, 0), "9002");
    EXPECT_EQ(book.ViewCell(1000, 0), "");

    // Six parameter rows go on top of the results, with "Fail" as the last, so each result shifts
    // down by six.
    book.ShowParameterRows(true);
    ASSERT_EQ(book.ViewRowCount(), 1006);
    EXPECT_EQ(book.ViewCell(5, 0), "Fail");
    EXPECT_EQ(book.ViewCell(6, 0), "10001");
    EXPECT_EQ(book.ViewCell(1005, 0), "9002");

    // Single-line mode keeps only the newest result row below any parameter rows. That row matches
    // the newest stored row cell for cell.
    book.SetListMode(ListMode::SingleLine);
    ASSERT_EQ(book.ViewRowCount(), 7);
    EXPECT_EQ(book.ViewCell(6, 0), "10001");
    book.ShowParameterRows(false);
    ASSERT_EQ(book.ViewRowCount(), 1);
    EXPECT_EQ(ViewRow(0), StoredRow(9999));
}

// With no results, single-line mode lists no empty result row, but the six parameter rows still
// appear when shown.
TEST_F(ResultBookTest, EmptyListShowsNoResultRowInEitherMode) {
    book.SetListMode(ListMode::SingleLine);
    EXPECT_EQ(book.ViewRowCount(), 0);
    EXPECT_EQ(book.ViewCell(0, 0), "");
    book.ShowParameterRows(true);
    EXPECT_EQ(book.ViewRowCount(), 6);
}

TEST_F(ResultBookTest, ParameterRowsShowDriveLimitsAndFailBinXyzInItsXColumn) {
    book.ShowParameterRows(true);
    book.Add(GoodLed(0));
    const Cells rows[] = {
        {"V", "5.0", "5.0", "0.0", "3.2", "", "0.0", "0.0", "", ""},
        {"I", "0.1", "20.0", "0.0", "15.0", "", "0.0", "0.0", "", ""},
        {"Delay", "2", "3", "0", "7", "", "0", "0", "", ""},
        {"Min", "0.000", "2.600", "0.000", "", "", "0.000", "0.000", "", ""},
        {"Max", "10.000", "3.600", "0.000", "", "", "0.000", "0.000", "", ""},
        {"Fail", "3", "5", "6", "8", "", "9", "4", "", ""},
    };
    for (int row = 0; row < kParameterRows; ++row)
        EXPECT_EQ(ViewRow(row), rows[row]) << "parameter row " << row;
    EXPECT_EQ(ViewRow(6), StoredRow(0));
}

TEST_F(ResultBookTest, StatisticsCountPassingValuesOnly) {
    // Before any LED, each statistic cell reads "0".
    for (StatisticRow row : {StatisticRow::Minimum, StatisticRow::Maximum, StatisticRow::Average})
        EXPECT_EQ(StatisticRowTexts(row), Cells(7, "0"));

    LedReport first = GoodLed(0);
    LedReport second = GoodLed(1);
    second.measurement.chips[0].items[1].value = 3.3;
    second.measurement.chips[0].items[2].value = 20.0;
    second.measurement.chips[0].items[3].x = 0.3;
    // An unjudged value is left out, so chip 2's statistics come from the first LED's 2.9 alone.
    second.measurement.chips[1].items[0].verdict = ItemVerdict::Unjudged;
    LedReport failing = GoodLed(2);  // fails VF and stops: nothing of it counts
    ChipMeasurement& chip1 = failing.measurement.chips[0];
    chip1.items[1] = {.value = 9.9, .verdict = ItemVerdict::Failed};
    for (size_t i = 2; i < chip1.items.size(); ++i)
        chip1.items[i].verdict = ItemVerdict::NotMeasured;
    // IR is failed too, so even a value measured before the stop is left out and IR stays at the
    // first two LEDs' 0.012346.
    chip1.items[0].verdict = ItemVerdict::Failed;
    failing.measurement.chips[1].items[0].verdict = ItemVerdict::Failed;
    for (const LedReport& report : {first, second, failing})
        book.Add(report);

    // IR six decimals; VF three; IV two, unlike its result cells; XYZ four; WL two.
    EXPECT_EQ(StatisticRowTexts(StatisticRow::Minimum),
              (Cells{"0.012346", "3.142", "12.35", "0.3000", "0.3299", "525.46", "2.900"}));
    EXPECT_EQ(StatisticRowTexts(StatisticRow::Maximum),
              (Cells{"0.012346", "3.300", "20.00", "0.3123", "0.3299", "525.46", "2.900"}));
    // The averages are taken over the passing values only: VF is (3.14159 + 3.3) / 2 = 3.220795,
    // shown as "3.221". IV is (12.34567 + 20) / 2 = 16.172835, shown as "16.17". X is (0.312345 +
    // 0.3) / 2 = 0.3061725, shown as "0.3062".
    EXPECT_EQ(StatisticRowTexts(StatisticRow::Average),
              (Cells{"0.012346", "3.221", "16.17", "0.3062", "0.3299", "525.46", "2.900"}));
}

TEST_F(ResultBookTest, CounterTextsAndBinPercentages) {
    // With no reports, yield shows "0.00%" and every listed bin shows a count of 0 and a
    // percentage of 0.0, with no division by a zero total.
    EXPECT_EQ(book.TotalText(), "0");
    EXPECT_EQ(book.YieldText(), "0.00%");
    EXPECT_EQ(book.BinCountText(3), "0");
    EXPECT_EQ(book.BinPercentText(3), "0.0");

    LedReport report = GoodLed(2);
    report.counters.tested = 3;
    report.counters.good = 2;
    report.counters.perBin[2] = 2;
    report.counters.perBin[5] = 1;
    report.counters.perBin[kBins] = 4;  // a bin beyond the machine is not listed
    // Failed is tested minus good, and yield is good over tested: 2 / 3 gives "66.67%". A bin's
    // percentage is its count over tested with one decimal: 2 / 3 gives "66.7" and 1 / 3 gives
    // "33.3".
    book.Add(report);
    EXPECT_EQ(book.TotalText(), "3");
    EXPECT_EQ(book.GoodText(), "2");
    EXPECT_EQ(book.FailedText(), "1");
    EXPECT_EQ(book.YieldText(), "66.67%");
    ASSERT_EQ(book.BinCount(), kBins);
    EXPECT_EQ(book.BinCountText(2), "2");
    EXPECT_EQ(book.BinPercentText(2), "66.7");
    EXPECT_EQ(book.BinPercentText(5), "33.3");
    EXPECT_EQ(book.BinPercentText(0), "0.0");
    // Only bins below the count given to Rebuild are listed, so perBin[kBins] has no text.
    EXPECT_EQ(book.BinCountText(kBins), "");
}

TEST_F(ResultBookTest, TestTimeKeepsItsLastNonZeroValue) {
    LedReport report = GoodLed(0);
    report.testTimeMs = 12.345;
    book.Add(report);
    // The test time shows two decimals, so 12.345 ms reads "12.35".
    EXPECT_EQ(book.TestTimeText(), "12.35");
    report.testTimeMs = 0.0;
    book.Add(report);
    EXPECT_EQ(book.TestTimeText(), "12.35");
}

TEST_F(ResultBookTest, SpeedIsThousandsPerHourAndSurvivesAClearing) {
    // GoodLed(tested - 1) sets counters.tested to tested, so each call sets the running total
    // directly.
    auto testedUpTo = [&](int tested) {
        LedReport report = GoodLed(tested - 1);
        book.Add(report);
    };
    testedUpTo(50);
    book.TickSpeed();
    EXPECT_EQ(book.SpeedText(), "3");  // 50 x 60 / 1000 in integer arithmetic
    testedUpTo(1050);
    book.TickSpeed();
    // The second tick counts 1050 - 50 = 1000 LEDs since the first, and 1000 × 60 / 1000 = 60.
    EXPECT_EQ(book.SpeedText(), "60");
    book.Clear();
    testedUpTo(20);
    book.TickSpeed();  // fewer than at the previous tick: the speed shown stays
    EXPECT_EQ(book.SpeedText(), "60");
    testedUpTo(120);
    book.TickSpeed();  // counted from the count after the clearing
    // The tick that saw 20 still stored 20 as its count, so this tick counts 120 - 20 = 100 LEDs,
    // and 100 × 60 / 1000 = 6.
    EXPECT_EQ(book.SpeedText(), "6");
}

TEST_F(ResultBookTest, ClearEmptiesRowsStatisticsAndCountersAndHidesParameterRows) {
    book.ShowParameterRows(true);
    book.Add(GoodLed(0));
    book.Clear();
    EXPECT_EQ(book.StoredRowCount(), 0);
    EXPECT_FALSE(book.ParameterRowsShown());
    EXPECT_EQ(book.ViewRowCount(), 0);
    EXPECT_EQ(book.StatisticCell(StatisticRow::Maximum, 1), "0");
    EXPECT_EQ(book.TotalText(), "0");
    // Clearing keeps the column layout from the last Rebuild, so all ten columns remain.
    EXPECT_EQ(book.ListColumnCount(), 10);

    book.Add(GoodLed(0));
    EXPECT_EQ(book.StoredCell(0, 2), "3.142");  // a reused slot holds only the new row
    EXPECT_EQ(StoredRow(0).size(), 10u);
}

TEST_F(ResultBookTest, RebuildTakesTheNewRecipeAndBinCount) {
    book.Add(GoodLed(0));
    const LedReport measuredBefore = GoodLed(1);
    recipe.chips[0].items.resize(2);
    recipe.binTable.SetBinCode(2, "New");
    // Rebuild drops the stored rows and takes the shorter item list, the new bin code and the new
    // bin count of 3.
    book.Rebuild(recipe, 3);
    EXPECT_EQ(book.StoredRowCount(), 0);
    EXPECT_EQ(book.ListColumnCount(), 6);
    EXPECT_EQ(book.BinCount(), 3);

    // A report measured on the old, longer item lists still fills exactly the new columns.
    book.Add(measuredBefore);
    // With two chip-1 items the columns are Num, C1-IR, C1-VF, C2-VF(2), BIN and BinCode. The
    // report's extra chip-1 results are ignored, and bin 2 now lists its new code.
    EXPECT_EQ(StoredRow(0), (Cells{"2", "0.012346", "3.142", "2.900", "2", "New"}));
}

}  // namespace
}  // namespace led::testing
