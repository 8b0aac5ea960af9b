/*
 * Covers the standard file from both ends: WriteStandardFile's exact bytes, a write-read-write
 * round trip, and how ReadStandardFile takes each field. Most read tests start from SampleLines,
 * replace the first line with a given prefix, read over a SampleRecipe, and check which values
 * changed and which were kept. Other tests cover the wafer item count, the QK00 opening word, bin
 * limits, a file that ends early, a bin table whose column counts are out of range, and how a chip
 * without items is written.
 */
#include "engine/standard_file.h"

#include <gtest/gtest.h>

#include "sample_recipe.h"

namespace led {
namespace {

using testing::FixedSaveTime;
using testing::kSampleBins;
using testing::LineStarting;
using testing::SampleLines;
using testing::SampleRecipe;
using testing::Utf8Lines;

TEST(StandardFile, WrittenReadAndWrittenAgainGivesTheSameBytes) {
    const std::string first = WriteStandardFile(SampleRecipe(), FixedSaveTime());
    Recipe fresh;
    // Reading into a default recipe and writing again must reproduce the first text byte for byte,
    // so every written field is also read.
    ASSERT_TRUE(ReadStandardFile(Utf8Lines(first), kSampleBins, fresh));
    EXPECT_EQ(WriteStandardFile(fresh, FixedSaveTime()), first);
    EXPECT_EQ(fresh.binTable, SampleRecipe().binTable);
    // Negative limits and quadrangle values outside 0 to 1 must survive the round trip unchanged.
    EXPECT_EQ(fresh.chips[0].items[2].min, -5.0);
    EXPECT_EQ(fresh.chips[0].xyzQuadrangle[1].x, 1.0);
    EXPECT_EQ(fresh.chips[0].xyzQuadrangle[3].x, -0.25);

    // Read over a recipe that holds other items and another table: nothing of it survives.
    Recipe other = SampleRecipe();
    // The target now holds different chips, full item lists and other column names, and the second
    // write proves the read replaced all of them.
    std::swap(other.chips[0], other.chips[2]);
    other.chips[1].items.resize(kMaxItemsPerChip, other.chips[1].items[0]);
    other.binTable.columnNames.assign(102, "C1-IR");
    ASSERT_TRUE(ReadStandardFile(Utf8Lines(first), kSampleBins, other));
    EXPECT_EQ(WriteStandardFile(other, FixedSaveTime()), first);
}

TEST(StandardFile, WritesEveryLineInItsExactFormat) {
    Recipe recipe;
    recipe.DiameterOptic = 400;
    recipe.intFailBin = 9;
    recipe.DeadLed = {1, 8, 0, 0};
    ChipSetup& chip = recipe.chips[0];
    chip.items = {
        {.name = "VF", .delayMs = 1, .vComp = 5, .iComp = 20, .min = 2.6, .max = 3.6, .failBin = 3},
        {.name = "XYZ",
         .failBin = 4,
         .contTest = true,
         .staValue1 = 0.33,
         .staValue2 = 0.34,
         .calibrationWay = CalibrationWay::Both}};
    chip.xyzQuadrangle = {{{0.3, 0.3}, {0.4, 0.3}, {0.4, 0.4}, {0.3, 0.4}}};
    chip.Optic = OpticLevel::VeryHigh;
    chip.intWLStep = 1;
    chip.IntegrationTime = 0.5;  // written as 1.0
    recipe.binTable.columnCounts = {2, 0, 0};
    recipe.binTable.columnNames = {"C1-VF", "C1-VF"};
    recipe.binTable.ResizeBins(2);
    recipe.binTable.SetBinCode(1, "A1");
    recipe.binTable.SetCell(1, 0, "2.8000");
    recipe.binTable.SetCell(1, 1, "-3.0000");

    const std::string empty_chip =
        "POLVoltage:, 0.000000\r\nPOLCurrent:, 0.000000\r\nPOLDelay:, 0\r\nintWLStep:, 1nm\r\n"
        "Optic:, \xB5\xCD\xC1\xC1LED\r\nIntegrationTime:, 1.0\r\nKeepLightVoltage:, 0.000000\r\n"
        "KeepLightCurrent:, 0.000000\r\nKeepLightDelay:, 0\r\n\r\n";
    const std::string header =
        "Num   TestType   Delay(ms)   VComp(V)   IComp(mA)       Min          Max        FailBin"
        "   ContTest    StaValue1     StaValue2    CalibrationWay    CalibrationParameter*/x*   "
        "CalibrationParameter+/x+    CalibrationParameter y*   CalibrationParameter y+\r\n";
    // In the expected text, the wafer line gives the item count, the optical flag, the xyz flag
    // and the reverse count. The XYZ item line carries two extra y calibration fields and is
    // followed by its quadrangle line. intWLStep 1 writes "5nm", while the empty chips' 0 writes
    // "1nm". The bin table lists the column counts, the column names, a MIN/MAX line, and then one
    // line per bin, starting with an empty bin 0.
    const std::string expected =
        "QK00   2024-5-7 9:3\r\nGeneral:\r\nDiameterOptic:,    400.000000\r\n"
        "TestWay:,     0\r\nTestType:,    0\r\nMixLight:,    0\r\nVfAverage:,   0\r\n"
        "intChipType:,     0\r\nintPackageway:,     0\r\nintChip:,     0\r\n"
        "intCommonfoot:,     0\r\nintPolarity:,     0\r\nintSetway:,     0\r\n"
        "intIVTestWay:,     0\r\nintWLType:,    0\r\nintWLStepSetWay:,  0\r\n"
        "intWLStep:,    0\r\nintSampleAverage:,     1\r\nintBoxcar:,    0\r\n"
        "intFailBin:,   9\r\nintMiddlePin:,     0\r\nintMiddleWave1:,   0\r\n"
        "intMiddleWave2:,   0\r\nDeadLed:, 1,8,0,0\r\n\r\n"
        " Wafer 1:, 2, true, true, 0\r\n" +
        header +
        " 1 ,    VF,       1,         5.000000,  20.000000,   2.600000,    3.600000,        3,"
        "      False,         0.000000,         0.000000,         offset,             1.000000,"
        "             0.000000\r\n"
        " 2 ,    XYZ,       0,         0.000000,  0.000000,   0.000000,    0.000000,        4,"
        "      True,       0.330000,         0.340000,         both,             1.000000,"
        "             0.000000,             1.000000,             0.000000\r\n"
        "    XYZ: point1_X 0.300000,  point1_Y 0.300000,  point2_X 0.400000,  point2_Y 0.300000,"
        "  point3_X 0.400000,  point3_Y 0.400000,  point4_X 0.300000,  point4_Y 0.400000\r\n"
        "POLVoltage:, 0.000000\r\nPOLCurrent:, 0.000000\r\nPOLDelay:, 0\r\nintWLStep:, 5nm\r\n"
        "Optic:, \xB3\xAC\xB8\xDF\xC1\xC1LED\r\nIntegrationTime:, 1.0\r\n"
        "KeepLightVoltage:, 0.000000\r\nKeepLightCurrent:, 0.000000\r\nKeepLightDelay:, 0\r\n\r\n"
        " Wafer 2:, 0, false, false, 0\r\n" +
        header + empty_chip + " Wafer 3:, 0, false, false, 0\r\n" + header + empty_chip +
        "Classification:,    2,    0,    0\r\n"
        "BIN,    NAME,      C1-VF,    C1-VF,    \r\n"
        "BIN,    NAME,    MIN,    MAX,    \r\n"
        "0,   ,   ,    ,    \r\n"
        "1,   A1,   2.8000,    -3.0000,    \r\n";
    EXPECT_EQ(WriteStandardFile(recipe, FixedSaveTime()), expected);
}

TEST(StandardFile, ReadsEachLineAsItsRulesSay) {
    struct Case {
        const char* name;
        const char* line_start;  // the line to replace: the first that starts so
        const char* replacement;
        // holds checks the read recipe, so a value kept from SampleRecipe shows that a field was
        // not taken.
        std::function<bool(const Recipe&)> holds;
    } cases[] = {
        {"integration time 0 reads 1.0", "IntegrationTime", "IntegrationTime:, 0",
         [](const Recipe& r) { return r.chips[0].IntegrationTime == 1.0; }},
        {"integration time 0.5 reads 1.0", "IntegrationTime", "IntegrationTime:, 0.5",
         [](const Recipe& r) { return r.chips[0].IntegrationTime == 1.0; }},
        {"an unknown Optic word leaves the level", "Optic", "Optic:, bright",
         [](const Recipe& r) { return r.chips[0].Optic == OpticLevel::Low; }},
        {"wavelength step 1nm", "intWLStep:, 5nm", "intWLStep:, 1nm",
         [](const Recipe& r) { return r.chips[1].intWLStep == 0; }},
        {"any other step is 5nm", "intWLStep:, 1nm", "intWLStep:, 2nm",
         [](const Recipe& r) { return r.chips[0].intWLStep == 1; }},
        {"a negative diameter keeps its sign", "DiameterOptic", "DiameterOptic:,    -12.5",
         [](const Recipe& r) { return r.DiameterOptic == -12.5; }},
        {"intChip outside 0..5 is not taken", "intChip:", "intChip:,     6",
         [](const Recipe& r) { return r.intChip == 4; }},
        {"intChipType outside 0..17 is not taken", "intChipType", "intChipType:,     18",
         [](const Recipe& r) { return r.intChipType == 12; }},
        {"a negative fail bin is not taken", "intFailBin", "intFailBin:,   -1",
         [](const Recipe& r) { return r.intFailBin == 59; }},
        {"DeadLed takes the values it holds", "DeadLed", "DeadLed:, 0,5,-1",
         [](const Recipe& r) {
             // A negative value is not taken and fields the line lacks stay as they were. So 0 and
             // 5 replace the first two, 58 survives the -1, and 56 stays.
             return r.DeadLed == std::array<int, 4>{0, 5, 58, 56};
         }},
        {"ContTest is true only for True", " 2 ,",
         " 2 , VF, 1, 5, 20, 2.6, 3.6, 42, true, 0, 0, "
         "offset, 1, 0",
         [](const Recipe& r) { return !r.chips[0].items[1].contTest; }},
        {"an unknown CalibrationWay is both", " 1 ,",
         " 1 , IR, 3, 5, 0.1, 0, 10, 41, False, 0, "
         "0, plus, 1, 0",
         [](const Recipe& r) {
             // Any word other than the known ways reads as both.
             return r.chips[0].items[0].calibrationWay == CalibrationWay::Both;
         }},
        {"fields an item line lacks stay", " 1 ,", " 1 , IR, 7",
         [](const Recipe& r) {
             const TestItem& item = r.chips[0].items[0];
             // Only Delay is given, so the limits and fail bin keep their sample values.
             return item.delayMs == 7 && item.max == 10 && item.failBin == 41;
         }},
        {"a negative item fail bin is not taken", " 1 ,", " 1 , IR, 3, 5, 0.1, 0, 10, -4",
         [](const Recipe& r) { return r.chips[0].items[0].failBin == 41; }},
        {"a name is cut to 11 characters", " 1 ,", " 1 , IRIRIRIRIRIRIR, 3",
         [](const Recipe& r) { return r.chips[0].items[0].name == "IRIRIRIRIRI"; }},
        {"quadrangle coordinates are the numbers after their labels",
         "    XYZ:", "    XYZ: point1_X 1.000000,  point1_Y -0.5, point2_X 10.25",
         [](const Recipe& r) {
             const Quadrangle& q = r.chips[0].xyzQuadrangle;
             // Each number is the one after its label, and point2_Y, which is absent here, keeps
             // its sample 0.34.
             return q[0].x == 1.0 && q[0].y == -0.5 && q[1].x == 10.25 && q[1].y == 0.34;
         }},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = SampleLines();
        lines[LineStarting(lines, c.line_start)] = c.replacement;
        Recipe recipe = SampleRecipe();
        ASSERT_TRUE(ReadStandardFile(lines, kSampleBins, recipe)) << c.name;
        EXPECT_TRUE(c.holds(recipe)) << c.name;
    }
}

TEST(StandardFile, TheItemCountOfTheWaferLineSetsHowManyItemLinesAreRead) {
    std::vector<std::string> lines = SampleLines();
    const size_t wafer = LineStarting(lines, " Wafer 2:");
    // The wafer line now says one item, so the reader takes only the IV line and expects the
    // settings block right after it.
    lines[wafer] = " Wafer 2:, 1, true, true, 0";
    // Past the header and the IV line, these remove the XYZ line, its quadrangle line and the WL
    // line.
    lines.erase(lines.begin() + wafer + 3, lines.begin() + wafer + 6);  // XYZ, its quadrangle, WL
    Recipe recipe = SampleRecipe();
    ASSERT_TRUE(ReadStandardFile(lines, kSampleBins, recipe));
    ASSERT_EQ(recipe.chips[1].items.size(), 1u);
    EXPECT_EQ(recipe.chips[1].items[0].name, "IV");
    // The High optic level comes from chip 2's own settings block, which shows the reader resumed
    // at the right line.
    EXPECT_EQ(recipe.chips[1].Optic, OpticLevel::High);  // the block after the items still lines up
    EXPECT_EQ(recipe.binTable, SampleRecipe().binTable);

    // Chip 3 without items gets two lines: one holds no name and so gives no item.
    const size_t wafer3 = LineStarting(lines, " Wafer 3:");
    lines[wafer3] = " Wafer 3:, 2, false, false, 0";
    // The two item lines go after chip 3's header. The first yields no item, and the second gives
    // CCT with a max of 6500.
    lines.insert(lines.begin() + wafer3 + 2, {" 1 , 17, 3.5", " 2 , CCT, 5, 5, 20, 4000, 6500"});
    Recipe unnamed;
    ASSERT_TRUE(ReadStandardFile(lines, kSampleBins, unnamed));
    ASSERT_EQ(unnamed.chips[2].items.size(), 1u);
    EXPECT_EQ(unnamed.chips[2].items[0].name, "CCT");
    EXPECT_EQ(unnamed.chips[2].items[0].max, 6500.0);
    EXPECT_EQ(unnamed.chips[2].Optic, OpticLevel::VeryHigh);

    // More items than a chip holds: 18 are read, the 19th line is where the POL lines were.
    lines[wafer] = " Wafer 2:, 19, false, false, 0";
    for (int item = 2; item <= 19; ++item) {
        // Each new line goes after the one before, so chip 2 ends up with 19 item lines in order,
        // from IV to VF(19).
        lines.insert(lines.begin() + wafer + 1 + item, " 0 , VF(" + std::to_string(item) + "), 1");
    }
    Recipe capped;
    ASSERT_TRUE(ReadStandardFile(lines, kSampleBins, capped));
    ASSERT_EQ(capped.chips[1].items.size(), static_cast<size_t>(kMaxItemsPerChip));
    // Only 18 items are read, so the last one kept is VF(18).
    EXPECT_EQ(capped.chips[1].items.back().name, "VF(18)");
}

TEST(StandardFile, OnlyTheQk00WordOpensTheFile) {
    const std::string before = WriteStandardFile(SampleRecipe(), FixedSaveTime());
    for (const char* header : {"QK01   2024-5-7 9:3", "QK000", "", " QK0 0"}) {
        std::vector<std::string> lines = SampleLines();
        lines[0] = header;
        Recipe recipe = SampleRecipe();
        // A rejected file leaves the recipe exactly as it was, so writing it gives the earlier
        // bytes.
        EXPECT_FALSE(ReadStandardFile(lines, kSampleBins, recipe)) << header;
        EXPECT_EQ(WriteStandardFile(recipe, FixedSaveTime()), before) << header;
    }
    // QK00 alone, or followed by anything after a space, opens the file.
    for (const char* header : {"QK00", "QK00   1999-12-31 23:59", "QK00 whenever"}) {
        std::vector<std::string> lines = SampleLines();
        lines[0] = header;
        Recipe recipe;
        EXPECT_TRUE(ReadStandardFile(lines, kSampleBins, recipe)) << header;
        EXPECT_EQ(recipe.intChip, 4) << header;
    }
    Recipe untouched;
    // An empty list of lines is rejected.
    EXPECT_FALSE(ReadStandardFile({}, kSampleBins, untouched));
}

TEST(StandardFile, ReadsAtMostTheMachinesBinsAndKeepsBinsTheFileDoesNotReach) {
    const Recipe sample = SampleRecipe();
    std::vector<std::string> lines = SampleLines();
    // Three lines follow Classification before bin 0: the names line and the MIN/MAX line come
    // between them.
    const size_t first_bin = LineStarting(lines, "Classification") + 3;
    lines.resize(first_bin + 5);  // bins 0 to 4

    Recipe recipe;
    recipe.binTable.ResizeBins(kSampleBins);
    recipe.binTable.SetBinCode(7, "kept");
    recipe.binTable.SetCell(7, 3, "1.5");
    ASSERT_TRUE(ReadStandardFile(lines, kSampleBins, recipe));
    // The table keeps the machine's 60 bins. Bins 0 to 4 come from the file, and bin 7, which the
    // file never reaches, keeps its earlier code and cell.
    EXPECT_EQ(recipe.binTable.BinCount(), kSampleBins);
    EXPECT_EQ(recipe.binTable.BinCode(4), sample.binTable.BinCode(4));
    EXPECT_EQ(recipe.binTable.Cell(4, 101), sample.binTable.Cell(4, 101));
    EXPECT_EQ(recipe.binTable.BinCode(7), "kept");
    EXPECT_EQ(recipe.binTable.Cell(7, 3), "1.5");

    Recipe small;
    // With a machine of 3 bins, only bins 0 to 2 are taken, even though the file holds 60.
    ASSERT_TRUE(ReadStandardFile(SampleLines(), 3, small));
    EXPECT_EQ(small.binTable.BinCount(), 3);
    EXPECT_EQ(small.binTable.BinCode(2), sample.binTable.BinCode(2));
}

TEST(StandardFile, AFileThatEndsEarlyKeepsWhatItDoesNotReach) {
    std::vector<std::string> lines = SampleLines();
    // The file now ends right before chip 2's wafer line, so chip 2, chip 3 and the bin table are
    // not reached.
    lines.resize(LineStarting(lines, " Wafer 2:"));
    Recipe recipe = SampleRecipe();
    recipe.chips[1].items.clear();
    recipe.chips[2].POLDelay = 77;
    ASSERT_TRUE(ReadStandardFile(lines, kSampleBins, recipe));
    EXPECT_TRUE(recipe.chips[1].items.empty());
    EXPECT_EQ(recipe.chips[2].POLDelay, 77);
    EXPECT_EQ(recipe.binTable, SampleRecipe().binTable);
}

TEST(StandardFile, ABinTableBeyondItsLimitsIsNotRead) {
    // The three faults are 100 + 2 + 1 = 103 columns (above 102), a negative count, and a line
    // with only two counts. In each case the read still succeeds, but the table stays a default
    // BinTable.
    for (const char* counts : {"Classification:,    100,    2,    1", "Classification:, -2, 4, 0",
                               "Classification:, 2, 2"}) {
        std::vector<std::string> lines = SampleLines();
        lines[LineStarting(lines, "Classification")] = counts;
        Recipe recipe;
        ASSERT_TRUE(ReadStandardFile(lines, kSampleBins, recipe));
        EXPECT_EQ(recipe.binTable, BinTable()) << counts;
    }
}

TEST(StandardFile, WritesAChipWithoutItemsAsItsWaferHeaderAndSettingsLines) {
    const std::vector<std::string> lines = SampleLines();
    const size_t wafer = LineStarting(lines, " Wafer 3:");
    EXPECT_EQ(lines[wafer], " Wafer 3:, 0, false, false, 0");
    EXPECT_TRUE(lines[wafer + 1].starts_with("Num   TestType"));
    // A chip without items writes its wafer line and header, then the nine settings lines. A blank
    // line follows, and Classification comes right after.
    EXPECT_EQ(lines[wafer + 2], "POLVoltage:, 0.000000");
    EXPECT_EQ(lines[wafer + 11], "");
    EXPECT_TRUE(lines[wafer + 12].starts_with("Classification:"));
    // The flags and the reverse count come from the items.
    EXPECT_EQ(lines[LineStarting(lines, " Wafer 1:")], " Wafer 1:, 6, true, true, 1");
    EXPECT_EQ(lines[LineStarting(lines, " Wafer 2:")], " Wafer 2:, 3, true, true, 0");
}

}  // namespace
}  // namespace led
