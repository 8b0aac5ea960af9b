#pragma once

#include <array>
#include <string>
#include <vector>

#include "grading/bin_table.h"
#include "support/concat.h"

namespace led::testing {

// A bin table from its counts, its heading and one row of cell texts per bin.
inline BinTable MakeTable(std::array<int, 3> counts, std::vector<std::string> names,
                          const std::vector<std::vector<std::string>>& rows) {
    BinTable table;
    table.columnCounts = counts;
    table.columnNames = std::move(names);
    table.ResizeBins(static_cast<int>(rows.size()));
    for (size_t bin = 0; bin < rows.size(); ++bin) {
        for (size_t column = 0; column < rows[bin].size(); ++column) {
            table.SetCell(static_cast<int>(bin), static_cast<int>(column), rows[bin][column]);
        }
    }
    return table;
}

// n copies of a column name: a group's heading.
inline std::vector<std::string> Group(const std::string& name, int n) {
    return std::vector<std::string>(static_cast<size_t>(n), name);
}

}  // namespace led::testing
