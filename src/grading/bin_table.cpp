/*
 * Holds the bin table: for each bin a code, its cell texts and, alongside them, each cell's
 * number. Out-of-range indices are ignored by the setters and give an empty string or nullopt from
 * the getters. The chip column counts are clamped whenever they are read, never when stored.
 */
#include "grading/bin_table.h"

#include <algorithm>

#include "common/field_readers.h"

namespace led {
namespace {

// Lets the getters return a reference when the index is out of range.
const std::string kEmpty;

// Empty and "NULL" cells hold no number; any other text goes through RunToDouble.
std::optional<double> NumberOfCell(const std::string& text) {
    if (text.empty() || text == "NULL")
        return std::nullopt;
    return RunToDouble(text);
}

}  // namespace

void BinTable::ResizeBins(int count) {
    rows_.resize(static_cast<size_t>(std::clamp(count, 0, kMaxBins)));
}

const std::string& BinTable::BinCode(int bin) const {
    if (bin < 0 || bin >= BinCount())
        return kEmpty;
    return rows_[static_cast<size_t>(bin)].code;
}

void BinTable::SetBinCode(int bin, std::string code) {
    if (bin < 0 || bin >= BinCount())
        return;
    rows_[static_cast<size_t>(bin)].code = std::move(code);
}

const std::string& BinTable::Cell(int bin, int column) const {
    if (bin < 0 || bin >= BinCount() || column < 0)
        return kEmpty;
    const Row& row = rows_[static_cast<size_t>(bin)];
    if (column >= static_cast<int>(row.cells.size()))
        return kEmpty;
    return row.cells[static_cast<size_t>(column)];
}

void BinTable::SetCell(int bin, int column, std::string text) {
    if (bin < 0 || bin >= BinCount() || column < 0 || column >= kMaxBinColumns)
        return;
    Row& row = rows_[static_cast<size_t>(bin)];
    const size_t index = static_cast<size_t>(column);
    // An empty text past the end changes nothing, so a row never grows past its last filled cell.
    if (index >= row.cells.size()) {
        if (text.empty())
            return;
        row.cells.resize(index + 1);
        row.numbers.resize(index + 1);
    }
    // The number is taken before the text is moved away.
    row.numbers[index] = NumberOfCell(text);
    row.cells[index] = std::move(text);
    // Trailing empty cells are trimmed from both vectors together, keeping their sizes equal. With
    // cells "1", "", "3", emptying column 2 leaves one cell.
    while (!row.cells.empty() && row.cells.back().empty()) {
        row.cells.pop_back();
        row.numbers.pop_back();
    }
}

void BinTable::ClearCells(int bin) {
    if (bin < 0 || bin >= BinCount())
        return;
    Row& row = rows_[static_cast<size_t>(bin)];
    row.cells.clear();
    row.numbers.clear();
}

std::optional<double> BinTable::CellNumber(int bin, int column) const {
    const std::span<const std::optional<double>> numbers = RowNumbers(bin);
    if (column < 0 || column >= static_cast<int>(numbers.size()))
        return std::nullopt;
    return numbers[static_cast<size_t>(column)];
}

int BinTable::ColumnTotal() const {
    // Negative counts count as 0, and the sum is kept in long long so large counts cannot overflow
    // before the cap.
    long long total = 0;
    for (int count : columnCounts)
        total += std::max(count, 0);
    return static_cast<int>(std::min<long long>(total, kMaxBinColumns));
}

int BinTable::FirstColumnOfChip(int chip) const {
    long long first = 0;
    // The chip is clamped to 0..3, so chip 3 or higher starts at the column total.
    for (int c = 0; c < std::clamp(chip, 0, 3); ++c) {
        first += std::max(columnCounts[static_cast<size_t>(c)], 0);
    }
    return static_cast<int>(std::min<long long>(first, ColumnTotal()));
}

int BinTable::ColumnsOfChip(int chip) const {
    if (chip < 0 || chip >= 3)
        return 0;
    const long long end = static_cast<long long>(FirstColumnOfChip(chip)) +
                          std::max(columnCounts[static_cast<size_t>(chip)], 0);
    // Each chip is cut at the total. With counts 60, 60 and 60 and a cap of 102, the chips get 60,
    // 42 and 0 columns.
    return static_cast<int>(std::min<long long>(end, ColumnTotal())) - FirstColumnOfChip(chip);
}

const std::string& BinTable::ColumnName(int column) const {
    if (column < 0 || column >= static_cast<int>(columnNames.size()))
        return kEmpty;
    return columnNames[static_cast<size_t>(column)];
}

}  // namespace led
