#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace led {

inline constexpr int kMaxBinColumns = 102;
inline constexpr int kMaxBins = 500;

// The grading table of a recipe: per bin a code and one text cell per column. Cells hold
// decimal numbers as text, or nothing (empty or "NULL"). The numbers are parsed once, when a
// cell is set, so that grading an LED never parses text.
class BinTable {
  public:
    // Column counts of chips 1, 2, 3; chip 1's columns come first.
    std::array<int, 3> columnCounts{};
    // The heading row: one name per column ("C1-VF", eight times "C1-XYZ" for a quadrangle).
    std::vector<std::string> columnNames;

    // Bins 0 .. count-1 (at most kMaxBins). Resizing keeps the rows that remain and adds
    // empty ones.
    int BinCount() const { return static_cast<int>(rows_.size()); }
    void ResizeBins(int count);

    const std::string& BinCode(int bin) const;
    void SetBinCode(int bin, std::string code);

    // Out-of-range cells read as empty; setting them is ignored.
    const std::string& Cell(int bin, int column) const;
    void SetCell(int bin, int column, std::string text);
    // Empties every cell of the bin (its code stays).
    void ClearCells(int bin);
    // The cell's number (atof of its text), or nullopt for an empty or "NULL" cell.
    std::optional<double> CellNumber(int bin, int column) const;
    // The numbers of a row's cells from column 0 on; columns past the end are empty. This is
    // what the lookup reads for every LED.
    std::span<const std::optional<double>> RowNumbers(int bin) const {
        if (bin < 0 || bin >= BinCount())
            return {};
        return rows_[static_cast<size_t>(bin)].numbers;
    }

    // The sum of the column counts, a negative count taken as 0, at most kMaxBinColumns: the
    // columns the files carry.
    int ColumnTotal() const;
    // The columns of a chip (0, 1, 2): they start where the previous chip's end and are cut
    // at ColumnTotal().
    int FirstColumnOfChip(int chip) const;
    int ColumnsOfChip(int chip) const;
    // The column's name, empty when the heading has none.
    const std::string& ColumnName(int column) const;

    // The table counts as absent when it has no heading or its first heading cell is empty.
    bool IsAbsent() const { return columnNames.empty() || columnNames.front().empty(); }

    friend bool operator==(const BinTable&, const BinTable&) = default;

  private:
    // A row never ends in an empty cell, so that equal tables compare equal however their
    // cells were set.
    struct Row {
        std::string code;
        std::vector<std::string> cells;
        std::vector<std::optional<double>> numbers;  // kept in step with cells
        friend bool operator==(const Row&, const Row&) = default;
    };
    std::vector<Row> rows_;
};

}  // namespace led
