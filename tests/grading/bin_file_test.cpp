/*
 * Tests the text form of a bin table. The checks cover the exact bytes WriteBinFile produces, and
 * a full 102-column table surviving a write, a read and a second write. They also check that
 * ReadBinFile refuses lines without the expected first tag and leaves the table unchanged. Bin
 * lines are read by position, and counts, names and cells are clamped to their limits. A
 * two-column group read back acts as one limit pair for BuildSelectedColumns and BinLookup.
 */
#include "grading/bin_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/printf.h"
#include "grading/bin_lookup.h"
#include "grading/selected_columns.h"
#include "support/station_file_text.h"
#include "table_builder.h"

namespace led {
namespace {

using ::led::testing::Concat;
using ::led::testing::FixedSaveTime;
using ::led::testing::Group;
using ::led::testing::MakeTable;
using ::led::testing::Utf8Lines;

// Each chip: a quadrangle and 13 limit pairs, 34 columns; 102 in all.
BinTable FullTable(int bins) {
    // Each of these 13 items takes two columns, and with the 8 quadrangle columns that makes 34
    // per chip; three chips give 102.
    static const char* kPairs[] = {"VF", "VF(2)", "IV", "IR",  "WL",      "CCT", "CRI",
                                   "LV", "IE",    "LE", "PWL", "DeltaWL", "PUR"};
    std::vector<std::string> names;
    for (int chip = 1; chip <= 3; ++chip) {
        const std::string prefix = "C" + std::to_string(chip) + "-";
        // Each chip's quadrangle comes first, so column % 34 < 8 below marks quadrangle columns.
        names = Concat({names, Group(prefix + "XYZ", 8)});
        for (const char* item : kPairs)
            names = Concat({names, Group(prefix + item, 2)});
    }
    BinTable table = MakeTable({34, 34, 34}, names, {});
    table.ResizeBins(bins);
    for (int bin = 0; bin < bins; ++bin) {
        // Bins divisible by 3 keep an empty code, so both empty and non-ASCII codes are written.
        if (bin % 3 != 0)
            table.SetBinCode(bin, "甲" + std::to_string(bin));
        for (int column = 0; column < 102; ++column) {
            // Cycling (bin + column) % 7 mixes empty, "NULL" and numeric cells. For example, bin
            // 1, column 2 gives kind 3 in a quadrangle column, so its cell is "-0.6400" (0.1 -
            // 0.74 with four decimals). Other columns use %f, so both number formats must come
            // back unchanged.
            const int kind = (bin + column) % 7;
            const bool corner = column % 34 < 8;
            table.SetCell(bin, column,
                          kind == 0   ? ""
                          : kind == 1 ? "NULL"
                                      : Printf(corner ? "%0.4f" : "%f", bin * 0.1 - column * 0.37));
        }
    }
    return table;
}

TEST(WriteBinFile, WritesTheLinesByteForByte) {
    BinTable table = MakeTable({2, 8, 0}, Concat({Group("C1-VF", 2), Group("C2-XYZ", 8)}),
                               {{"2.800000", "3.000000", "0.3000", "0.3000", "0.3500", "0.3000",
                                 "0.3500", "0.3500", "0.3000", "0.3500"},
                                {"", "NULL"}});
    table.SetBinCode(0, "A1");
    table.SetBinCode(1, "白光");
    // Lines end in CRLF, and header fields are followed by four spaces. Every header and bin line
    // ends with a trailing comma, and an empty cell and "NULL" are written as they stand.
    EXPECT_EQ(WriteBinFile(table, FixedSaveTime()),
              "QK01   2024-5-7 9:3\r\n"
              "ColumnsNumber:,    2,    8,    0\r\n"
              "BIN,    NAME,    C1-VF,    C1-VF,    C2-XYZ,    C2-XYZ,    C2-XYZ,    C2-XYZ,    "
              "C2-XYZ,    C2-XYZ,    C2-XYZ,    C2-XYZ,    \r\n"
              "BIN,    NAME,    MIN,    MAX,    X0,    Y0,    X1,    Y1,    X2,    Y2,    X3,    "
              "Y3,    \r\n"
              "0,A1,2.800000,3.000000,0.3000,0.3000,0.3500,0.3000,0.3500,0.3500,0.3000,0.3500,\r\n"
              "1,\xB0\xD7\xB9\xE2,,NULL,,,,,,,,,\r\n");
}

// The fourth line ([3]) lists MIN and MAX only for the first group; the unnamed second group ends
// the headings, so the later C1-VF group gets none.
TEST(WriteBinFile, GroupHeadingsStopAtTheFirstUnnamedGroup) {
    const BinTable table =
        MakeTable({6, 0, 0}, Concat({Group("C1-IV", 2), Group("", 2), Group("C1-VF", 2)}), {});
    EXPECT_EQ(Utf8Lines(WriteBinFile(table, FixedSaveTime()))[3],
              "BIN,    NAME,    MIN,    MAX,    ");
}

TEST(BinFile, A102ColumnTableComesBackUnchanged) {
    const BinTable written = FullTable(50);
    const std::string bytes = WriteBinFile(written, FixedSaveTime());
    BinTable read;
    // The 50 bins are sized before reading; ReadBinFile fills bins the table already has.
    read.ResizeBins(50);
    ASSERT_TRUE(ReadBinFile(Utf8Lines(bytes), read));
    EXPECT_EQ(read, written);
    EXPECT_EQ(WriteBinFile(read, FixedSaveTime()), bytes);
}

TEST(ReadBinFile, RefusesAnotherFileAndChangesNothing) {
    const BinTable before = FullTable(3);
    // Covered here are no lines, a blank first line, a wrong tag, a tag with an extra character,
    // and a lowercase tag after spaces.
    for (const std::vector<std::string>& lines : std::vector<std::vector<std::string>>{
             {},
             {""},
             {"QK00   2024-5-7 9:3", "ColumnsNumber:,    2,    0,    0"},
             {"QK011   2024-5-7 9:3"},
             {"  qk01"}}) {
        BinTable table = before;
        EXPECT_FALSE(ReadBinFile(lines, table)) << (lines.empty() ? "no lines" : lines[0]);
        EXPECT_EQ(table, before);
    }
    BinTable table = before;
    // A file of the tag alone is accepted yet changes nothing.
    EXPECT_TRUE(ReadBinFile({"QK01"}, table));
    EXPECT_EQ(table, before);
}

TEST(ReadBinFile, ReadsEachBinLineByItsPlace) {
    BinTable table = MakeTable({4, 0, 0}, Group("C1-VF", 4), {{"1"}, {"2"}, {"3"}, {"4"}});
    table.SetBinCode(3, "kept");
    // Bin lines fill bins 0, 1, 2 in order whatever number they start with. Cells are trimmed of
    // spaces and tabs. A line without a comma clears that bin's code and cells. Bin 3, absent from
    // the file, keeps its code and cells.
    ASSERT_TRUE(ReadBinFile(
        {"QK01   2024-5-7 9:3", "ColumnsNumber:,    4,    0,    0",
         "BIN,    NAME,    C1-VF,    C1-VF,    C1-VF,    C1-VF,    ",
         "BIN,    NAME,    MIN,    MAX,    MIN,    MAX,    ",
         "7,A,  2.5 ,\t-3.0,NULL,,",                            // the number is not the bin
         "no comma: code and cells become empty", "1,,,,,9,"},  // bin 3 is not in the file
        table));
    EXPECT_EQ(table.BinCode(0), "A");
    EXPECT_EQ(table.Cell(0, 0), "2.5");
    EXPECT_EQ(table.CellNumber(0, 1), -3.0);
    EXPECT_EQ(table.Cell(0, 2), "NULL");
    EXPECT_EQ(table.CellNumber(0, 2), std::nullopt);
    EXPECT_EQ(table.BinCode(1), "");
    EXPECT_EQ(table.Cell(1, 0), "");
    EXPECT_EQ(table.Cell(2, 0), "");
    EXPECT_EQ(table.Cell(2, 3), "9");
    EXPECT_EQ(table.BinCode(3), "kept");
    EXPECT_EQ(table.Cell(3, 0), "4");
}

TEST(ReadBinFile, KeepsTheColumnsWithinTheirLimits) {
    // Counts beyond 102, a name longer than 19 characters, fewer names than columns and more
    // fields than columns.
    std::string long_bin_line = "0,X,";
    for (int field = 0; field < 150; ++field)
        long_bin_line += std::to_string(field) + ",";
    BinTable table;
    table.ResizeBins(1);
    // Counts of 100 each become {100, 2, 0}, keeping the total at 102. The first name is cut to 19
    // characters, missing names become empty, and only the first 102 of the 150 fields are read.
    ASSERT_TRUE(ReadBinFile({"QK01   2024-5-7 9:3", "ColumnsNumber:,    100,    100,    100",
                             "BIN,    NAME,    C1-ABCDEFGHIJKLMNOPQRSTUVWC2-VF,    C1-VF,    ",
                             "BIN,    NAME,", long_bin_line},
                            table));
    EXPECT_EQ(table.columnCounts, (std::array<int, 3>{100, 2, 0}));
    ASSERT_EQ(table.columnNames.size(), 102u);
    EXPECT_EQ(table.columnNames[0], "C1-ABCDEFGHIJKLMNOP");
    EXPECT_EQ(table.columnNames[1], "C1-VF");
    EXPECT_EQ(table.columnNames[2], "");
    EXPECT_EQ(table.Cell(0, 101), "101");
    EXPECT_EQ(table.Cell(0, 102), "");
}

TEST(BinFile, TwoColumnsOfOneNameAreOneLimitPair) {
    BinTable table;
    table.ResizeBins(2);
    ASSERT_TRUE(ReadBinFile({"QK01   2024-5-7 9:3", "ColumnsNumber:,    2,    0,    0",
                             "BIN,    NAME,    C1-VF,    C1-VF,    ",
                             "BIN,    NAME,    MIN,    MAX,    ", "0,,3.2,3.4,", "1,,2.8,3.0,"},
                            table));
    const std::vector<SelectedColumn> selected =
        BuildSelectedColumns(table, {{{"IR", "VF"}, {}, {}}}, 1);
    // With a reading of 2.9, only bin 1's pair (2.8 to 3.0) holds it; bin 0's pair (3.2 to 3.4)
    // does not.
    EXPECT_THAT(selected, ::testing::ElementsAre(SelectedColumn{0, 0, 1, false}));
    const std::vector<LookupReading> readings{{2.9, 0, 0}};
    EXPECT_EQ(BinLookup(table, selected, readings), 1);
}

}  // namespace
}  // namespace led
