/*
 * Checks that DataLogBytes turns a ResultBook into the data-log text, and that SaveDataLog writes
 * that text to disk. The fixture sets up a recipe with three items on chip 1 and three bin codes,
 * then rebuilds the book from it; AddTwoLeds adds one good report and one failed report. The tests
 * compare the output with a stored reference file byte for byte, and check the fixed head lines of
 * an empty book, which chips the heads name for each intChip, and how stored rows are limited.
 * They also check that a save replaces an older file whole and that a save into a missing folder
 * writes nothing. Every call passes the same FixedSaveTime value, so repeated renderings can be
 * compared byte for byte.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/text_file.h"
#include "reports/data_log.h"
#include "support/station_file_text.h"
#include "support/temp_dir.h"

namespace led::testing {
namespace {

namespace fs = std::filesystem;

// One chip in use with VF, XYZ and WL (chip 2 has an item the package never shows), three bins,
// the last with a Chinese code.
class DataLogTest : public ::testing::Test {
  protected:
    // The book is rebuilt only after the items and bin codes are set;
    // HeadsNameEveryChipOfThePackage shows that a later recipe change reaches the log only through
    // another Rebuild.
    DataLogTest() {
        // With intChip 0 the heads name chip 1 alone, so the IR item of chip 2 never appears in
        // this fixture's log.
        recipe.intChip = 0;
        recipe.chips[0].items = {{.name = "VF", .min = 2.6, .max = 3.6, .failBin = 5},
                                 {.name = "XYZ", .failBin = 2},
                                 {.name = "WL", .failBin = 6}};
        recipe.chips[1].items = {{.name = "IR"}};
        recipe.binTable.ResizeBins(3);
        // Bin 0 gets the code NG, which an LED left in bin 0 prints in its NAME column.
        recipe.binTable.SetBinCode(0, "NG");
        recipe.binTable.SetBinCode(1, "A1");
        recipe.binTable.SetBinCode(2, "灰区");
        book.Rebuild(recipe, 3);
    }

    // A good LED in bin 1, then one whose XYZ fails and stops the chip (bin 2).
    void AddTwoLeds() {
        LedReport good;
        good.measurement = LedMeasurement::For(recipe);
        ChipMeasurement& chip = good.measurement.chips[0];
        chip.items[0] = {.value = 3.1234, .verdict = ItemVerdict::Passed};
        // The XYZ item carries x and y instead of a value, and the log gives it two columns,
        // C1-XYZ-X and C1-XYZ-Y.
        chip.items[1] = {.x = 0.31234, .y = 0.32987, .verdict = ItemVerdict::Passed};
        chip.items[2] = {.value = 525.456, .verdict = ItemVerdict::Passed};
        chip.stopIndex = 3;
        good.shownBin = 1;
        good.counters.tested = 1;
        good.counters.good = 1;
        good.counters.perBin[1] = 1;
        book.Add(good);

        // Copying the good report keeps its VF verdict and its counters. The counters hold the
        // book's totals after this LED, so tested becomes 2 while good and perBin[1] stay at 1.
        LedReport failed = good;
        failed.index = 1;
        ChipMeasurement& stopped = failed.measurement.chips[0];
        stopped.items[0].value = 3.2;
        stopped.items[1] = {.x = 0.5, .y = 0.4, .verdict = ItemVerdict::Failed};
        // With stopIndex 1 the chip stopped at the XYZ item, so the WL reading is cleared to an
        // empty measurement.
        stopped.items[2] = {};
        stopped.stopIndex = 1;
        failed.shownBin = 2;
        failed.counters.tested = 2;
        failed.counters.perBin[2] = 1;
        book.Add(failed);
    }

    // Lines of the whole log, rendered with the same fixed save time as every other call here.
    std::vector<std::string> LogLines() const {
        return Utf8Lines(DataLogBytes(book, FixedSaveTime()));
    }

    Recipe recipe;
    ResultBook book;
};

TEST_F(DataLogTest, TwoLedsMatchTheExpectedFileByteForByte) {
    AddTwoLeds();
    const std::optional<std::string> expected =
        ReadFileBytes(fs::path(REPORTS_TEST_DIR) / "two_leds.Log");
    ASSERT_TRUE(expected);
    // The log and the reference file are compared as raw bytes, so line endings and text encoding
    // must match as well.
    EXPECT_EQ(DataLogBytes(book, FixedSaveTime()), *expected);

    // The parameter rows are part of the display only, never of the log.
    book.ShowParameterRows(true);
    EXPECT_EQ(DataLogBytes(book, FixedSaveTime()), *expected);
}

TEST_F(DataLogTest, WithNothingTestedEveryHeadIsThereAndTheDataEndAfterTheirHead) {
    const std::vector<std::string> lines = LogLines();
    // With no LED the log has 18 lines: heads and statistics up to index 16, and the data head at
    // index 17.
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[2], "   0,       0,     0,     0.00%");
    EXPECT_EQ(lines[5], "         ,C1-VF,    C1-XYZ-X,    C1-XYZ-Y,    C1-WL,    ");
    EXPECT_EQ(lines[6], "最小值,   0,        0,        0,        0,        ");
    EXPECT_EQ(lines[12], " 0,    0,       0.0%");
    EXPECT_EQ(lines[16], "测试数据如下");
    EXPECT_EQ(lines[17], "Num,    C1-VF,    C1-XYZ-X,    C1-XYZ-Y,    C1-WL,    BIN,     NAME");
    const std::string bytes = DataLogBytes(book, FixedSaveTime());
    // The last line still ends with CRLF, and no data row follows the data head.
    EXPECT_TRUE(bytes.ends_with("NAME\r\n"));
}

TEST_F(DataLogTest, HeadsNameEveryChipOfThePackage) {
    recipe.chips[1].items = {{.name = "VF"}, {.name = "VF(2)"}};
    recipe.chips[2].items = {{.name = "IR"}};
    const struct {
        int intChip;
        const char* statisticsHead;
    } cases[] = {
        {0, "         ,C1-VF,    C1-XYZ-X,    C1-XYZ-Y,    C1-WL,    "},
        {1, "         ,C1-VF,    C1-XYZ-X,    C1-XYZ-Y,    C1-WL,    C2-VF,    C2-VF(2),    "},
        {5,
         "         ,C1-VF,    C1-XYZ-X,    C1-XYZ-Y,    C1-WL,    C2-VF,    C2-VF(2),    "
         "C3-IR,    "},
    };
    // Each intChip chooses which chips are named: 0 gives chip 1, 1 gives chips 1 and 2, and 5
    // gives chips 1 to 3. Each chip's items follow in recipe order.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intChip);
        recipe.intChip = c.intChip;
        book.Rebuild(recipe, 3);
        const std::vector<std::string> lines = LogLines();
        EXPECT_EQ(lines[5], c.statisticsHead);
        // The data head reuses the statistics head from its eleventh character on. It drops the
        // nine spaces and comma at the front, puts "Num,    " in their place and appends BIN and
        // NAME.
        EXPECT_EQ(lines[17],
                  "Num,    " + std::string(c.statisticsHead).substr(10) + "BIN,     NAME");
    }
}

TEST_F(DataLogTest, OnlyTheStoredRowsReachTheLog) {
    LedReport report;
    report.measurement = LedMeasurement::For(recipe);
    // Five reports more than the book stores; each has unmeasured items and stays in bin 0.
    for (int i = 0; i < ResultBook::kMaxStoredRows + 5; ++i) {
        report.index = i;
        book.Add(report);
    }
    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 18u + ResultBook::kMaxStoredRows);
    // Num is the index plus one, so the first kept row shows index 5: the five oldest reports were
    // dropped. Its unmeasured items print "--" and bin 0 prints NG.
    EXPECT_EQ(lines[18], "6,    --,    --,    --,    --,    0,    NG,    ");
    // The last row is index kMaxStoredRows + 4. It prints 10005, which fits a limit of 10000 rows.
    EXPECT_TRUE(lines.back().starts_with("10005,"));
}

class SaveDataLogTest : public DataLogTest {
  protected:
    // Each test gets its own temporary folder, and the tests expect it to start empty.
    const TempDir dir_;
};

TEST_F(SaveDataLogTest, ReplacesAnOlderLogWhole) {
    const fs::path path = dir_ / "shift.Log";
    ASSERT_EQ(SaveDataLog(path, book, FixedSaveTime()), 0);
    AddTwoLeds();
    ASSERT_EQ(SaveDataLog(path, book, FixedSaveTime()), 0);
    EXPECT_EQ(ReadFileBytes(path), DataLogBytes(book, FixedSaveTime()));
    // Exactly one entry is left in the folder, so the save leaves no second copy or side file
    // beside the log.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SaveDataLogTest, AFolderThatIsNotThereFailsAndWritesNothing) {
    EXPECT_NE(SaveDataLog(dir_ / "missing" / "shift.Log", book, FixedSaveTime()), 0);
    // A failed save leaves no partial file behind in the folder that does exist.
    EXPECT_TRUE(fs::is_empty(dir_));
    EXPECT_STREQ(kDataLogSaveFailed, "测试数据保存失败!");
}

}  // namespace
}  // namespace led::testing
