/*
 * Reads a bin file's lines into a BinTable and writes a table back out as the file's bytes.
 * ReadBinFile checks the first word, takes the column counts and names when their lines are there,
 * and then reads one line per bin. WriteBinFile writes the same lines in order: the first word
 * with the save time, the counts, the names, one heading line per group, then every bin.
 */
#include "grading/bin_file.h"

#include <algorithm>
#include <array>

#include "common/printf.h"
#include "common/save_time.h"
#include "common/text_file.h"
#include "grading/bin_file_lines.h"
#include "grading/column_name.h"

namespace led {
namespace {

constexpr const char* kHeadingStart = "BIN,    NAME,    ";
constexpr const char* kCellGap = ",    ";

// The code is set and the old cells are cleared first, so a shorter line leaves none of the bin's
// earlier cells behind. Fields past kMaxBinColumns are dropped, and each cell is trimmed of blanks
// and tabs.
void ReadBinLine(std::string_view line, int bin, BinTable& table) {
    const BinLineParts parts = SplitBinLine(line);
    table.SetBinCode(bin, std::string(parts.code));
    table.ClearCells(bin);
    const size_t cells = std::min(parts.fields.size(), static_cast<size_t>(kMaxBinColumns));
    for (size_t column = 0; column < cells; ++column) {
        table.SetCell(bin, static_cast<int>(column), std::string(TrimBlanks(parts.fields[column])));
    }
}

// Walks the names one group at a time and stops at the first empty name. A quadrangle group gets
// its eight corner headings; any other width gets one MIN and one MAX.
std::string GroupHeadings(const BinTable& table) {
    static constexpr const char* kQuadrangleHeadings[] = {"X0", "Y0", "X1", "Y1",
                                                          "X2", "Y2", "X3", "Y3"};
    std::string text = kHeadingStart;
    int column = 0;
    while (column < table.ColumnTotal()) {
        const std::string& name = table.ColumnName(column);
        if (name.empty())
            break;
        const int width = GroupWidthOfColumnName(name);
        if (width == kQuadrangleWidth) {
            for (const char* heading : kQuadrangleHeadings)
                text.append(heading).append(kCellGap);
        } else {
            text.append("MIN").append(kCellGap).append("MAX").append(kCellGap);
        }
        column += width;
    }
    return text;
}

}  // namespace

bool ReadBinFile(const std::vector<std::string>& lines, BinTable& table) {
    if (lines.empty() || !HasBinFileMagic(lines[0]))
        return false;
    // Without a counts line the table keeps the counts it had.
    if (lines.size() > kCountsLine) {
        std::string_view rest;
        ScanColumnCounts(lines[kCountsLine], table.columnCounts, rest);
        // Counts the table cannot hold are cut to what it can: none below 0, 102 in all.
        std::array<int, 3> usable;
        for (int chip = 0; chip < 3; ++chip)
            usable[chip] = table.ColumnsOfChip(chip);
        table.columnCounts = usable;
    }
    if (lines.size() > kNamesLine) {
        table.columnNames = ScanColumnNames(lines[kNamesLine], table.ColumnTotal());
        // Pads with empty names when the line held fewer than the column total, so every column
        // has an entry.
        table.columnNames.resize(static_cast<size_t>(table.ColumnTotal()));
    }
    for (int bin = 0; bin < table.BinCount(); ++bin) {
        const size_t index = kFirstBinLine + static_cast<size_t>(bin);
        if (index >= lines.size())
            break;
        ReadBinLine(lines[index], bin, table);
    }
    return true;
}

std::string WriteBinFile(const BinTable& table, const std::tm& save_time) {
    GbkTextBuilder file;
    // The first word of this line is what HasBinFileMagic looks for when the file is read back.
    file.Line("QK01   " + SaveTimeText(save_time));
    file.Line(Printf("ColumnsNumber:,    %d,    %d,    %d", table.columnCounts[0],
                     table.columnCounts[1], table.columnCounts[2]));
    // Every name is followed by the gap, so the line ends in ",    ", which the checker drops.
    std::string names = kHeadingStart;
    for (int column = 0; column < table.ColumnTotal(); ++column) {
        names.append(table.ColumnName(column)).append(kCellGap);
    }
    file.Line(names);
    file.Line(GroupHeadings(table));
    for (int bin = 0; bin < table.BinCount(); ++bin) {
        // Each cell up to the column total is followed by a comma, empty ones included. The empty
        // piece after the last comma is dropped when the line is split.
        std::string line = Printf("%d,", bin) + table.BinCode(bin) + ",";
        for (int column = 0; column < table.ColumnTotal(); ++column) {
            line.append(table.Cell(bin, column)).append(",");
        }
        file.Line(line);
    }
    return file.Bytes();
}

}  // namespace led
