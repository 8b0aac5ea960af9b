#include "grading/bin_lookup.h"

#include <algorithm>
#include <array>

#include "grading/column_name.h"
#include "grading/point_in_quadrangle.h"

namespace led {
namespace {

using Cell = std::optional<double>;

// One selected group as every row is checked against it.
struct Check {
    size_t column;
    bool quadrangle;
    LookupReading reading;
};

bool LimitPairPasses(double lower, const Cell& upper, double value) {
    if (!(value >= lower))
        return false;  // also fails a NaN value
    return !upper || value <= *upper;
}

bool QuadranglePasses(const Cell* corner_cells, const LookupReading& reading) {
    Quadrangle corners;
    for (XyPoint& corner : corners) {
        corner = {corner_cells[0].value_or(0.0), corner_cells[1].value_or(0.0)};
        corner_cells += 2;
    }
    return PointInQuadrangle(reading.x, reading.y, corners, kQuadrangleTolerance);
}

// cells holds at least every column the checks read.
bool RowMatches(const Cell* cells, size_t last_column, const std::vector<Check>& checks) {
    // A row whose last selected group is empty never matches.
    if (!cells[last_column])
        return false;
    for (const Check& check : checks) {
        const Cell& lead = cells[check.column];
        if (!lead)
            continue;
        const bool passes =
            check.quadrangle ? QuadranglePasses(cells + check.column, check.reading)
                             : LimitPairPasses(*lead, cells[check.column + 1], check.reading.value);
        if (!passes)
            return false;
    }
    return true;
}

}  // namespace

std::optional<int> BinLookup(const BinTable& table, const std::vector<SelectedColumn>& selected,
                             std::span<const LookupReading> readings) {
    if (table.IsAbsent() || selected.empty() || readings.size() < selected.size()) {
        return std::nullopt;
    }
    // A group outside the columns a row can hold is empty in every row.
    const auto outside = [](const SelectedColumn& s) {
        return s.firstColumn < 0 || s.firstColumn >= kMaxBinColumns;
    };
    if (outside(selected.back()))
        return std::nullopt;
    std::vector<Check> checks;
    size_t width = 0;
    for (size_t i = 0; i < selected.size(); ++i) {
        if (outside(selected[i]))
            continue;
        const size_t column = static_cast<size_t>(selected[i].firstColumn);
        checks.push_back({column, selected[i].quadrangle, readings[i]});
        width =
            std::max(width, column + (selected[i].quadrangle ? kQuadrangleWidth : kLimitPairWidth));
    }

    // A row matches when every group passes, whatever the order they are checked in: the
    // limit pairs, which are cheap, go first.
    std::stable_partition(checks.begin(), checks.end(),
                          [](const Check& check) { return !check.quadrangle; });
    const size_t last_column = static_cast<size_t>(selected.back().firstColumn);

    // Rows end at their last filled cell; a shorter one is read through an empty-padded copy.
    std::array<Cell, kMaxBinColumns + kQuadrangleWidth> padded;
    for (int bin = 0; bin < table.BinCount(); ++bin) {
        const std::span<const Cell> row = table.RowNumbers(bin);
        const Cell* cells = row.data();
        if (row.size() < width) {
            std::fill(std::copy(row.begin(), row.end(), padded.begin()), padded.end(), Cell());
            cells = padded.data();
        }
        if (RowMatches(cells, last_column, checks))
            return bin;
    }
    return std::nullopt;
}

}  // namespace led
