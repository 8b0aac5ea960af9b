/*
 * Renders a bin table as text: a summary line with the column counts per chip and the number of
 * bins, then an aligned table of only those bins that have a code or at least one filled cell.
 * Headings label each column by its place in its group: MIN and MAX for a limit pair, corner
 * coordinates for a quadrangle. An absent table stops after the summary.
 */
#include "app/describe.h"
#include "app/text_table.h"
#include "common/printf.h"
#include "grading/column_name.h"

namespace led::app {
namespace {

// "C1-VF MIN", "C1-XYZ Y2": each column's name with its place in its group.
std::vector<std::string> ColumnHeadings(const BinTable& table) {
    static constexpr const char* kLimitLabels[] = {"MIN", "MAX"};
    static constexpr const char* kCornerLabels[] = {"X0", "Y0", "X1", "Y1", "X2", "Y2", "X3", "Y3"};
    std::vector<std::string> headings = {"BIN", "NAME"};
    // The column index is advanced by the inner loop, one group at a time, not by this loop.
    for (int column = 0; column < table.ColumnTotal();) {
        const std::string& name = table.ColumnName(column);
        // The group width comes from the first column's name and labels the columns that follow
        // it.
        const int width = GroupWidthOfColumnName(name);
        // The bound on column keeps a last group cut short by the table's end from reading past
        // it.
        for (int k = 0; k < width && column < table.ColumnTotal(); ++k, ++column) {
            const char* label = width == kQuadrangleWidth ? kCornerLabels[k] : kLimitLabels[k];
            headings.push_back(table.ColumnName(column) + " " + label);
        }
    }
    return headings;
}

}  // namespace

std::string DescribeBinTable(const BinTable& table) {
    const std::array<int, 3>& counts = table.columnCounts;
    std::string text =
        Printf("Bin table: %d columns (chip 1: %d, chip 2: %d, chip 3: %d), %d bins",
               table.ColumnTotal(), counts[0], counts[1], counts[2], table.BinCount());
    // Without a first column name there are no columns to label, so no table is rendered.
    if (table.IsAbsent()) {
        return text + "; the table is absent (no first column name)\n";
    }
    TextTable rows(ColumnHeadings(table));
    int empty = 0;
    for (int bin = 0; bin < table.BinCount(); ++bin) {
        std::vector<std::string> cells = {std::to_string(bin), table.BinCode(bin)};
        // A bin is listed when its code or any cell is non-empty; the cells are gathered either
        // way.
        bool holds_something = !table.BinCode(bin).empty();
        for (int column = 0; column < table.ColumnTotal(); ++column) {
            cells.push_back(table.Cell(bin, column));
            holds_something = holds_something || !table.Cell(bin, column).empty();
        }
        if (holds_something) {
            rows.AddRow(std::move(cells));
        } else {
            ++empty;
        }
    }
    // The count of skipped bins tells the reader that gaps in the BIN column are empty rows, not
    // lost ones.
    text += Printf("; %d bins hold nothing and are not listed\n", empty);
    return text + rows.Render("  ");
}

}  // namespace led::app
