#include "grading/bin_table.h"

#include <algorithm>

#include "common/field_readers.h"

namespace led {
namespace {

const std::string kEmpty;

std::optional<double> NumberOfCell(const std::string& text) {
    if (text.empty() || text == "NULL") return std::nullopt;
    return RunToDouble(text);
}

}  // namespace

void BinTable::ResizeBins(int count) {
    rows_.resize(static_cast<size_t>(std::max(count, 0)));
}

const std::string& BinTable::BinCode(int bin) const {
    if (bin < 0 || bin >= BinCount()) return kEmpty;
    return rows_[static_cast<size_t>(bin)].code;
}

void BinTable::SetBinCode(int bin, std::string code) {
    if (bin < 0 || bin >= BinCount()) return;
    rows_[static_cast<size_t>(bin)].code = std::move(code);
}

const std::string& BinTable::Cell(int bin, int column) const {
    if (bin < 0 || bin >= BinCount() || column < 0) return kEmpty;
    const Row& row = rows_[static_cast<size_t>(bin)];
    if (column >= static_cast<int>(row.cells.size())) return kEmpty;
    return row.cells[static_cast<size_t>(column)];
}

void BinTable::SetCell(int bin, int column, std::string text) {
    if (bin < 0 || bin >= BinCount() || column < 0 || column >= kMaxBinColumns) return;
    Row& row = rows_[static_cast<size_t>(bin)];
    const size_t index = static_cast<size_t>(column);
    if (index >= row.cells.size()) {
        row.cells.resize(index + 1);
        row.numbers.resize(index + 1);
    }
    row.numbers[index] = NumberOfCell(text);
    row.cells[index] = std::move(text);
}

std::optional<double> BinTable::CellNumber(int bin, int column) const {
    if (bin < 0 || bin >= BinCount() || column < 0) return std::nullopt;
    const Row& row = rows_[static_cast<size_t>(bin)];
    if (column >= static_cast<int>(row.numbers.size())) return std::nullopt;
    return row.numbers[static_cast<size_t>(column)];
}

}  // namespace led
