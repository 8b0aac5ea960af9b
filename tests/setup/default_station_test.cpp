/*
 * Checks CreateStationFolder and DefaultRecipe. The folder tests read each file that
 * CreateStationFolder writes back through its own reader and checker, and expect the files to
 * check clean and to match the defaults. They also check the empty bin map and print-set files,
 * the refusal to overwrite an existing file unless asked, and failure where a plain file blocks
 * the folder. The recipe tests check the default bin table from the grading side: each graded bin
 * catches an LED at the middle of its VF step and colour quadrangle, and every failure bin is
 * distinct, above the graded bins and below the machine's bin count.
 */
#include "setup/default_station.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/atomic_save.h"
#include "common/text_file.h"
#include "engine/standard_file.h"
#include "grading/bin_lookup.h"
#include "grading/point_in_quadrangle.h"
#include "grading/selected_columns.h"
#include "handler/bin_map_file.h"
#include "setup/settings_files.h"
#include "support/temp_dir.h"

namespace led {
namespace {

namespace fs = std::filesystem;

class StationFolderTest : public ::testing::Test {
  protected:
    const testing::TempDir dir_;
};

TEST_F(StationFolderTest, CreatesTheThreeFilesThatReadBackAsTheDefaults) {
    std::string error;
    // The error text is shown only when creation fails.
    ASSERT_TRUE(CreateStationFolder(dir_, error)) << error;

    const auto system_lines = ReadGbkLines(dir_ / "System" / "System.sys");
    ASSERT_TRUE(system_lines);
    EXPECT_TRUE(CheckSystemSettings(*system_lines).empty());
    SystemSettings system;
    ReadSystemSettings(*system_lines, system);
    // Comparing the written text compares every field the writer emits, without needing an
    // equality operator on SystemSettings.
    EXPECT_EQ(WriteSystemSettings(system), WriteSystemSettings(DefaultSystemSettings()));

    const auto spectrum_lines = ReadGbkLines(dir_ / "System" / "SpectrumSet.sys");
    ASSERT_TRUE(spectrum_lines);
    EXPECT_TRUE(CheckSpectrometerSettings(*spectrum_lines).empty());
    SpectrometerSettings spectrometer;
    ReadSpectrometerSettings(*spectrum_lines, spectrometer);
    // At pixel 0 the wavelength is the intercept alone, 340 nm in the defaults.
    EXPECT_EQ(spectrometer.PixelWavelength(0), 340.0);
    // The last pixel is Pixels - 1; the defaults put it within 5 nm of 1030.
    EXPECT_NEAR(spectrometer.PixelWavelength(spectrometer.Pixels - 1), 1030.0, 5.0);

    const auto recipe_lines = ReadGbkLines(dir_ / "System" / "Def.Sta");
    ASSERT_TRUE(recipe_lines);
    // The recipe is checked against the MachineType read from the station's own System.sys.
    EXPECT_EQ(CheckStandardFile(*recipe_lines, system.MachineType), std::vector<FormatFinding>());
    Recipe recipe;
    ASSERT_TRUE(ReadStandardFile(*recipe_lines, system.MachineType, recipe));
    EXPECT_EQ(recipe.binTable, DefaultRecipe(system.MachineType).binTable);
}

TEST_F(StationFolderTest, AlsoCreatesTheFilesThatBoxTrackingOnlyRewrites) {
    std::string error;
    ASSERT_TRUE(CreateStationFolder(dir_, error)) << error;
    BoxBins bins;
    // Filling the bins with 3 first shows that reading overwrote every entry, here with kNoBin.
    bins.fill(3);
    ASSERT_TRUE(ReadBinMapFile(dir_ / "System" / "Bin.binmap", bins));
    EXPECT_TRUE(std::all_of(bins.begin(), bins.end(), [](int bin) { return bin == kNoBin; }));
    // The created file is byte-identical to what BinMapFileBytes writes for the same all-empty
    // bins.
    EXPECT_EQ(ReadFileBytes(dir_ / "System" / "Bin.binmap"), BinMapFileBytes(bins));
    EXPECT_EQ(ReadFileBytes(dir_ / "System" / "PrintSet.print"), "PrintSet:,\r\n");
}

TEST_F(StationFolderTest, KeepsAnExistingStationsFilesUnlessToldToOverwrite) {
    fs::create_directories(dir_ / "System");
    const fs::path recipe = dir_ / "System" / "Def.Sta";
    ASSERT_EQ(AtomicSave(recipe, "mine"), 0);

    std::string error;
    // One existing file is enough to refuse the whole folder, and the error names that file.
    EXPECT_FALSE(CreateStationFolder(dir_, error));
    EXPECT_NE(error.find("Def.Sta"), std::string::npos) << error;
    EXPECT_EQ(ReadFileBytes(recipe), "mine");
    // The refusal happens before any file is written, so System.sys is not created either.
    EXPECT_FALSE(fs::exists(dir_ / "System" / "System.sys"));  // nothing is written

    // The third argument true allows overwriting, and the new recipe starts with a QK00 line.
    ASSERT_TRUE(CreateStationFolder(dir_, error, true)) << error;
    EXPECT_TRUE(ReadFileBytes(recipe)->starts_with("QK00   "));
    EXPECT_TRUE(fs::exists(dir_ / "System" / "System.sys"));
}

TEST_F(StationFolderTest, ReportsAFolderThatCannotBeMade) {
    ASSERT_EQ(AtomicSave(dir_ / "plain_file", "x"), 0);
    std::string error;
    // A plain file stands where the station folder should be made.
    EXPECT_FALSE(CreateStationFolder(dir_ / "plain_file", error));
    EXPECT_FALSE(error.empty());
}

// Every graded bin of the default table, from bin 1 on, is the first that an LED in the middle
// of its VF grade and its colour quadrangle matches, and the XYZ item accepts that colour.
TEST(DefaultRecipe, GradesEachBinsVfStepAndColourQuadrangle) {
    const Recipe recipe = DefaultRecipe(DefaultSystemSettings().MachineType);
    const BinTable& table = recipe.binTable;
    // The grading columns of the default recipe's chips in use are VF, then XYZ.
    const std::vector<SelectedColumn> selected =
        BuildSelectedColumns(table, ItemNamesByChip(recipe), recipe.ChipsInUse());
    ASSERT_EQ(selected.size(), 2u);                                    // VF, then XYZ
    // Bin 0 has no code and no number in its first cell.
    EXPECT_TRUE(table.BinCode(0).empty() && !table.CellNumber(0, 0));  // bin 0 unused
    int graded = 0;
    double highest_vf = 0.0;
    // Graded bins run from bin 1 up to the first bin with an empty code; graded counts them.
    for (int bin = 1; !table.BinCode(bin).empty(); ++bin, ++graded) {
        XyPoint centre;
        // Columns 2 to 9 hold the quadrangle's four corners as x, y pairs: corner k sits at
        // columns 2+2k and 3+2k, for example corner 3 at columns 8 and 9. The centre is their
        // average.
        for (int corner = 0; corner < 4; ++corner) {
            centre.x += *table.CellNumber(bin, 2 + 2 * corner) / 4;
            centre.y += *table.CellNumber(bin, 3 + 2 * corner) / 4;
        }
        // Columns 0 and 1 are the VF bounds of the bin; the midpoint of a 2.8 to 3.0 step would be
        // 2.9.
        const double vf = (*table.CellNumber(bin, 0) + *table.CellNumber(bin, 1)) / 2;
        highest_vf = std::max(highest_vf, *table.CellNumber(bin, 1));
        const LookupReading readings[] = {{.value = vf}, {.x = centre.x, .y = centre.y}};
        // BinLookup gives the first bin that matches, so this equality also proves that no lower
        // bin claims the same point.
        EXPECT_EQ(BinLookup(table, selected, readings), bin);
        EXPECT_TRUE(PointInQuadrangle(centre.x, centre.y, recipe.chips[0].xyzQuadrangle,
                                      kQuadrangleTolerance))
            << bin;
    }
    EXPECT_GE(graded, 12);
    // Bin 1's lowest VF with colour point (0.34, 0.40) matches no bin.
    const LookupReading greenish[] = {{.value = *table.CellNumber(1, 0)}, {.x = 0.34, .y = 0.40}};
    EXPECT_EQ(BinLookup(table, selected, greenish), std::nullopt);
    // A VF 0.1 above the highest bin maximum matches nothing, even at a colour point inside the
    // table.
    const LookupReading too_high[] = {{.value = highest_vf + 0.1}, {.x = 0.345, .y = 0.35}};
    EXPECT_EQ(BinLookup(table, selected, too_high), std::nullopt);
}

TEST(DefaultRecipe, GivesEveryFailureItsOwnBinBelowTheMachinesCount) {
    const int machine_type = DefaultSystemSettings().MachineType;
    const Recipe recipe = DefaultRecipe(machine_type);
    // DeadLed[1] is one of the failure bins that must not collide with any other.
    std::set<int> bins = {recipe.intFailBin, recipe.DeadLed[1]};
    for (const TestItem& item : recipe.chips[0].items) {
        bins.insert(item.failBin);
    }
    // The set holds one entry per failure bin, so its size equals the item count plus 2 only when
    // all failure bins differ.
    EXPECT_EQ(bins.size(), recipe.chips[0].items.size() + 2);
    int graded = 1;
    // graded ends at the first bin after bin 1 whose code is empty.
    while (!recipe.binTable.BinCode(graded).empty()) {
        ++graded;
    }
    EXPECT_GE(*bins.begin(), graded);  // above the graded bins
    // The largest failure bin must stay below machine_type, inside bins 0 to machine_type - 1.
    EXPECT_LT(*bins.rbegin(), machine_type);
}

}  // namespace
}  // namespace led
