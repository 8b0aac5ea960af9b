#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "grading/bin_file.h"
#include "support/station_file_text.h"
#include "table_builder.h"

namespace led {

// Lives in namespace led so that gtest finds it by argument-dependent lookup and prints a failing
// finding as its line and message.
void PrintTo(const FormatFinding& finding, std::ostream* out) {
    *out << "line " << finding.line << ": " << finding.message;
}

namespace {

using ::led::testing::Concat;
using ::led::testing::FixedSaveTime;
using ::led::testing::Group;
using ::led::testing::MakeTable;
using ::led::testing::Utf8Lines;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::Field;
using ::testing::HasSubstr;

// A valid file: chip 1 a limit pair, chip 2 a quadrangle, two bins.
std::vector<std::string> ValidLines() {
    // Counts {2, 8, 0} give chip 1 one limit pair and chip 2 one 8-column quadrangle, 10 columns
    // in all; the second row is empty, so there are two bins.
    BinTable table = MakeTable(
        {2, 8, 0}, Concat({Group("C1-VF", 2), Group("C2-XYZ", 8)}),
        {{"2.8", "3.0", "0.30", "0.30", "0.35", "0.30", "0.35", "0.35", "0.30", "0.35"}, {}});
    // A non-ASCII code makes the checked lines pass through the writer's and Utf8Lines' handling
    // of such text.
    table.SetBinCode(0, "白光");
    return Utf8Lines(WriteBinFile(table, FixedSaveTime()));
}

TEST(CheckBinFile, AFileAsWrittenHasNoFindings) {
    EXPECT_THAT(CheckBinFile(ValidLines()), ::testing::IsEmpty());
}

TEST(CheckBinFile, ReportsWhatBreaksTheFormatWithItsLine) {
    struct Case {
        size_t index;  // the line replaced, 0-based
        std::string text;
        int line;
        const char* message;
    } cases[] = {
        {0, "QK02   2024-1-0 0:0", 1, "not QK01"},
        {1, "ColumnsNumber:,    2,    x,    0", 2, "three column counts"},
        {1, "ColumnsNumber:    2,    8,    0", 2, "three column counts"},
        {1, "ColumnsNumber:,    2,    8,    0,    4", 2, "text after"},
        {1, "ColumnsNumber:,    -2,    8,    0", 2, "chip 1 has -2 columns"},
        {1, "ColumnsNumber:,    60,    60,    0", 2, "add up to 120, more than 102"},
        {2, "BIN,    NAME,    VF,    C1-VF,    ", 3, "does not start with C"},
        {2, "BIN,    NAME,    C1VF,    C1VF,    ", 3, "not of the form C<chip>-<item>"},
        {2, "BIN,    NAME,    C2-VF,    C2-VF,    ", 3, "named for chip 2 but counted with chip 1"},
        {2, "BIN,    NAME,    C1-ABCDEFGHIJKLMNOPQ,    C1-ABCDEFGHIJKLMNOPQ,    ", 3,
         "longer than 19"},
        {2, "BIN,    NAME,    C1-VF,    C1-IV,    ", 3,
         "group \"C1-VF\" has 1 columns, expected 2"},
        {2,
         "BIN,    NAME,    C1-VF,    C1-VF,    C2-XYZ,    C2-XYZ,    C2-XYZ,    C2-XYZ,    "
         "C2-XYZ,    C2-XYZ,    C2-IV,    C2-IV,    ",
         3, "group \"C2-XYZ\" has 6 columns, expected 8"},
        {2, "BIN,    NAME,    C1-VF,    C1-VF,    C2-XYZ,    ", 3, "3 column names for 10 columns"},
        {4, "x,A,2.8,3.0,,,,,,,,,", 5, "\"x\" is not a number"},
        {4, "0x1,A,2.8,3.0,,,,,,,,,", 5, "\"0x1\" is not a number"},
        {4, "-1,A,2.8,3.0,,,,,,,,,", 5, "below 0"},
        {5, "0,,,,,,,,,,,,", 6, "out of order, expected 1"},
        {4, "0,A,2.8,3.0,,,,,,,,,,", 5, "11 cells, more than the 10 columns"},
        {4, "0,A,2.8,3.0,,,,,,,,", 5, "9 cells, fewer than the 10 columns"},
        {4, "0,A,2.8,abc,,,,,,,,,", 5, "column 2: \"abc\" is not a number"},
        {4, "0,A,2.8,inf,,,,,,,,,", 5, "column 2: \"inf\" is not a number"},
        {5, "1", 6, "without a comma"},
    };
    // Each case starts from a fresh valid file, so only one line is broken; Contains lets other
    // findings appear alongside the expected one.
    for (const Case& c : cases) {
        std::vector<std::string> lines = ValidLines();
        lines[c.index] = c.text;
        EXPECT_THAT(CheckBinFile(lines),
                    Contains(AllOf(Field(&FormatFinding::line, c.line),
                                   Field(&FormatFinding::message, HasSubstr(c.message)))))
            << c.text;
    }
}

TEST(CheckBinFile, ReportsMissingPartsAndExcessBins) {
    EXPECT_EQ(CheckBinFile({}), (std::vector<FormatFinding>{{0, "the file is empty"}}));
    // Keeping only the first 1, 2 or 3 header lines must give exactly one "missing" finding, not
    // one per absent part.
    for (size_t kept = 1; kept <= 3; ++kept) {
        std::vector<std::string> lines = ValidLines();
        lines.resize(kept);
        const std::vector<FormatFinding> findings = CheckBinFile(lines);
        ASSERT_EQ(findings.size(), 1u) << kept;
        EXPECT_EQ(findings[0].line, 0);
        EXPECT_THAT(findings[0].message, HasSubstr("missing"));
    }
    std::vector<std::string> lines = ValidLines();
    for (int bin = 2; bin < 501; ++bin)
        lines.push_back(std::to_string(bin) + ",,,,,,,,,,,,");
    EXPECT_THAT(CheckBinFile(lines), ::testing::ElementsAre(FormatFinding{
                                         505, "more than 500 bin lines; the rest is never read"}));
}

}  // namespace
}  // namespace led
