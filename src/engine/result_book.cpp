/*
 * Turns each finished LED report into one row of cell texts and keeps the per-column statistics,
 * the bin counts and the side-panel texts that the display and the data log read. Rebuild takes
 * the column table, parameter texts and bin codes from a recipe and must come before reports are
 * added, since Add formats exactly one item cell per column it built. Rows go into a ring of the
 * newest kMaxStoredRows, and the view maps its rows onto that ring newest first, with the optional
 * parameter rows above them. The counters are copied whole from each report, so the side panel
 * shows the test cycle's own figures rather than sums kept here.
 */
#include "engine/result_book.h"

#include <algorithm>

#include "common/printf.h"

namespace led {
namespace {

// Shown for items that were not tested: items after the chip's stop point, items passed over, and
// the whole row of a dead LED.
constexpr std::string_view kNotReached = "--";
// Shown in every item cell of an LED whose measurement is marked not measurable.
constexpr std::string_view kNotMeasurable = "NULL";

// The item's result for the column, or null when the measurement has no such item (a report
// made for another recipe than the one the columns were built from).
const ItemResult* ResultOf(const LedMeasurement& measurement, const DisplayColumn& column) {
    if (column.chip < 0 || column.chip >= kChipSlots)
        return nullptr;
    const ChipMeasurement& chip = measurement.chips[static_cast<size_t>(column.chip)];
    if (column.item < 0 || column.item >= static_cast<int>(chip.items.size()))
        return nullptr;
    return &chip.items[static_cast<size_t>(column.item)];
}

// An XYZ column is split into an x column and a y column by its axis; every other column shows the
// item's single value.
double ShownValue(const ItemResult& result, XyzAxis axis) {
    switch (axis) {
        case XyzAxis::X:
            return result.x;
        case XyzAxis::Y:
            return result.y;
        case XyzAxis::None:
            break;
    }
    return result.value;
}

}  // namespace

ResultBook::ResultBook() = default;

ResultBook::ResultBook(const Recipe& recipe, int machineType) {
    Rebuild(recipe, machineType);
}

// The rows and statistics are emptied because their cells follow the old column order and would no
// longer line up with the new columns.
void ResultBook::Rebuild(const Recipe& recipe, int machineType) {
    columns_ = BuildDisplayColumns(recipe);
    parameterCells_.clear();
    for (const DisplayColumn& column : columns_)
        parameterCells_.push_back(ParameterCells(recipe, column));
    // Clamped so the bin lists never ask the bin table for more than kMaxBins bins; a negative
    // machine type gives no bins at all.
    machineType_ = std::clamp(machineType, 0, kMaxBins);
    binCodes_.clear();
    for (int bin = 0; bin < machineType_; ++bin)
        binCodes_.push_back(recipe.binTable.BinCode(bin));
    rows_.Clear();
    // One statistics slot per column, index for index with columns_.
    statistics_.assign(columns_.size(), ColumnStatistics{});
}

void ResultBook::Clear() {
    rows_.Clear();
    statistics_.assign(columns_.size(), ColumnStatistics{});
    counters_ = CounterSnapshot{};
    parameterRowsShown_ = false;
}

void ResultBook::Add(const LedReport& report) {
    RowText& row = rows_.Push();
    // The cell order is fixed: the 1-based LED number, one cell per item column, the shown bin and
    // its bin code. ListHead and ViewCell index the same order.
    row.AddInt(report.index + 1);
    if (report.DeadLed() || !report.measurement.measurable) {
        // A dead LED was not tested at all; an LED the package routine could not serve neither.
        const std::string_view text = report.DeadLed() ? kNotReached : kNotMeasurable;
        for (size_t i = 0; i < columns_.size(); ++i)
            row.Add(text);
    } else {
        AddItemCells(report.measurement, row);
    }
    row.AddInt(report.shownBin);
    // A bin outside the codes taken at Rebuild, such as -1 or the machine's bin count itself, gets
    // an empty code cell.
    row.Add(report.shownBin >= 0 && report.shownBin < static_cast<int>(binCodes_.size())
                ? std::string_view(binCodes_[static_cast<size_t>(report.shownBin)])
                : std::string_view());

    // Statistics count passing results whatever the row shows. A measurement with no result for a
    // column adds nothing to that column.
    CountPassingValues(report.measurement);
    counters_ = report.counters;
    // A zero time leaves the last shown time in place.
    if (report.testTimeMs != 0.0)
        testTimeText_ = Printf("%0.2f", report.testTimeMs);
}

void ResultBook::AddItemCells(const LedMeasurement& measurement, RowText& row) {
    for (const DisplayColumn& column : columns_) {
        const ItemResult* result = ResultOf(measurement, column);
        // Column items with an index above the chip's stop index show "--". With stopIndex 3,
        // items 4 and later are not reached.
        const int stopIndex = measurement.chips[static_cast<size_t>(column.chip)].stopIndex;
        // Items after the stop point, and items the routine passed over, were not tested.
        if (result == nullptr || column.item > stopIndex || !result->Measured())
            row.Add(kNotReached);
        else
            row.AddFixed(ShownValue(*result, column.axis), column.rowDecimals);
    }
}

void ResultBook::CountPassingValues(const LedMeasurement& measurement) {
    for (size_t i = 0; i < columns_.size(); ++i) {
        const ItemResult* result = ResultOf(measurement, columns_[i]);
        if (result != nullptr && result->Passed())
            statistics_[i].Add(ShownValue(*result, columns_[i].axis));
    }
}

// Column 0 is the number, then the item columns follow. With 4 item columns, column 5 is "BIN",
// column 6 "BinCode", and column 7 or more gives an empty head.
std::string_view ResultBook::ListHead(int column) const {
    const int items = static_cast<int>(columns_.size());
    if (column == 0)
        return "Num";
    if (column >= 1 && column <= items)
        return columns_[static_cast<size_t>(column - 1)].head;
    if (column == items + 1)
        return "BIN";
    if (column == items + 2)
        return "BinCode";
    return {};
}

std::string_view ResultBook::StoredCell(int row, int column) const {
    return rows_.Row(row).Cell(column);
}

int ResultBook::ViewRowCount() const {
    // SingleLine mode shows at most the newest stored row. List mode shows up to kMaxListedRows of
    // the newest.
    const int cap = mode_ == ListMode::List ? kMaxListedRows : 1;
    return std::min(rows_.Count(), cap) + (parameterRowsShown_ ? kParameterRows : 0);
}

int ResultBook::StoredRowOfViewRow(int row) const {
    // View rows run newest first. With the parameter rows off and 10 stored rows, view row 0 is
    // stored row 9 and view row 9 is stored row 0.
    const int shown = row - (parameterRowsShown_ ? kParameterRows : 0);
    return rows_.Count() - 1 - shown;
}

std::string_view ResultBook::ViewCell(int row, int column) const {
    if (row < 0 || row >= ViewRowCount())
        return {};
    // The parameter rows take the top kParameterRows view rows. Column 0 holds the row label,
    // columns 1 to n hold each item column's parameter texts, and the bin columns stay empty.
    if (parameterRowsShown_ && row < kParameterRows) {
        if (column == 0)
            return kParameterRowLabels[static_cast<size_t>(row)];
        if (column >= 1 && column <= static_cast<int>(parameterCells_.size()))
            return parameterCells_[static_cast<size_t>(column - 1)][static_cast<size_t>(row)];
        return {};
    }
    return StoredCell(StoredRowOfViewRow(row), column);
}

std::string ResultBook::StatisticCell(StatisticRow row, int itemColumn) const {
    if (itemColumn < 0 || itemColumn >= static_cast<int>(columns_.size()))
        return {};
    const size_t i = static_cast<size_t>(itemColumn);
    return StatisticText(statistics_[i], row, columns_[i].statDecimals);
}

std::string ResultBook::BinCountText(int bin) const {
    // Bins are checked against the clamped machine type, so any bin at or beyond the machine's
    // count gives an empty text.
    if (bin < 0 || bin >= machineType_)
        return {};
    return Printf("%d", counters_.perBin[static_cast<size_t>(bin)]);
}

std::string ResultBook::BinPercentText(int bin) const {
    if (bin < 0 || bin >= machineType_)
        return {};
    // No LED tested gives "0.0" instead of dividing by zero. With 25 of 200 LEDs in a bin, the
    // text is "12.5".
    if (counters_.tested == 0)
        return "0.0";
    return Printf("%0.1f", counters_.perBin[static_cast<size_t>(bin)] * 100.0 / counters_.tested);
}

std::string ResultBook::TotalText() const {
    return Printf("%d", counters_.tested);
}

std::string ResultBook::GoodText() const {
    return Printf("%d", counters_.good);
}

std::string ResultBook::FailedText() const {
    return Printf("%d", counters_.Failed());
}

std::string ResultBook::YieldText() const {
    return Printf("%0.2f%%", counters_.YieldPercent());
}

std::string ResultBook::SpeedText() const {
    return Printf("%d", speed_);
}

void ResultBook::TickSpeed() {
    // When the meter gives no value (not started, or the count fell after a clearing), the last
    // speed stays shown.
    if (const std::optional<int> speed = speedMeter_.Tick(counters_.tested))
        speed_ = *speed;
}

}  // namespace led
