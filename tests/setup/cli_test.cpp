// init, show and check through the real ledstation program.
#include <gtest/gtest.h>
#include <filesystem>

#include "common/atomic_save.h"
#include "common/save_time.h"
#include "common/text_file.h"
#include "grading/bin_file.h"
#include "setup/default_station.h"
#include "support/ledstation_program.h"
#include "support/temp_dir.h"

namespace led {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::RunLedstation;

// Runs the real program against a station folder inside a fresh temporary folder. recipe_ is the
// Def.Sta that init writes under System.
class CommandLineTest : public ::testing::Test {
  protected:
    // The recipe with one line replaced (1-based), saved as path.
    void SaveChangedRecipe(const fs::path& path, int line, const std::string& text) {
        // The helper needs an initialised station, because the read result is dereferenced, and a
        // line number between 1 and the recipe's line count.
        std::string bytes = *ReadFileBytes(recipe_);
        std::vector<std::string> lines = SplitLines(bytes);
        lines[static_cast<size_t>(line - 1)] = text;
        std::string changed;
        for (const std::string& each : lines) {
            // Every line, the last one included, is rejoined with CRLF.
            changed += each + "\r\n";
        }
        // A fatal assertion here returns only from this helper; the calling test carries on.
        ASSERT_EQ(AtomicSave(path, changed), 0);
    }

    const testing::TempDir dir_;
    // dir_ is declared before station_ and recipe_, and members are initialised in declaration
    // order, so station_ can be built from dir_.
    const std::string station_ = (dir_ / "station").string();
    const std::string recipe_ = station_ + "/System/Def.Sta";
};

TEST_F(CommandLineTest, InitCreatesAStationThatShowsAndChecksClean) {
    const ProgramRun init = RunLedstation("init " + station_);
    ASSERT_EQ(init.exitCode, 0) << init.output;

    const ProgramRun check = RunLedstation("check " + recipe_);
    EXPECT_EQ(check.exitCode, 0) << check.output;
    // Both settings files that init writes must also pass check with exit code 0.
    for (const char* file : {"System.sys", "SpectrumSet.sys"}) {
        const ProgramRun settings = RunLedstation("check " + station_ + "/System/" + file);
        EXPECT_EQ(settings.exitCode, 0) << settings.output;
    }

    const ProgramRun show = RunLedstation("show " + recipe_);
    EXPECT_EQ(show.exitCode, 0) << show.output;
    // Each part is searched as a substring of the show output, so only these fragments of the
    // recipe fields and bin rows are pinned down.
    for (const char* part :
         {"intChip                    0  chip arrangement: 双脚单晶",
          "Optic                 1  spectrometer gain (光强增益): 普亮LED",
          "BIN  NAME  C1-VF MIN  C1-VF MAX  C1-XYZ X0", "\n    1  A1   ", "\n    6  CRI   "}) {
        EXPECT_NE(show.output.find(part), std::string::npos) << part << "\n" << show.output;
    }
    // show also reads the two settings files; here MachineType is 50 and the last pixel lands at
    // 1031.5 nm.
    EXPECT_NE(
        RunLedstation("show " + station_ + "/System/System.sys").output.find("MachineType      50"),
        std::string::npos);
    EXPECT_NE(RunLedstation("show " + station_ + "/System/SpectrumSet.sys")
                  .output.find("pixel 2047 at 1031.5 nm"),
              std::string::npos);
}

TEST_F(CommandLineTest, InitKeepsAnExistingStationUnlessForced) {
    ASSERT_EQ(RunLedstation("init " + station_).exitCode, 0);
    ASSERT_EQ(AtomicSave(recipe_, "QK00   mine\r\n"), 0);
    const ProgramRun again = RunLedstation("init " + station_);
    // Exit code 1 means the station was refused; the hand-written recipe must survive untouched.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.output.find("already exists"), std::string::npos) << again.output;
    EXPECT_EQ(ReadFileBytes(recipe_), "QK00   mine\r\n");
    // --force overwrites the recipe with a freshly written one.
    EXPECT_EQ(RunLedstation("init " + station_ + " --force").exitCode, 0);
    EXPECT_NE(ReadFileBytes(recipe_), "QK00   mine\r\n");
    // init without a folder is a usage error, which gives exit code 2.
    EXPECT_EQ(RunLedstation("init").exitCode, 2);
}

TEST_F(CommandLineTest, CheckPrintsFindingsWithFileAndLine) {
    ASSERT_EQ(RunLedstation("init " + station_).exitCode, 0);
    const std::string broken = station_ + "/System/Broken.Sta";
    SaveChangedRecipe(broken, 10, "intChip:,     9");
    const ProgramRun check = RunLedstation("check " + broken);
    EXPECT_EQ(check.exitCode, 1);
    // A finding is printed as path, line number and message, and the exit code is 1.
    EXPECT_NE(check.output.find(broken + ":10: intChip 9 is outside 0..5"), std::string::npos)
        << check.output;
}

TEST_F(CommandLineTest, TheBinCountComesFromTheOptionTheStationOrTheFile) {
    ASSERT_EQ(RunLedstation("init " + station_).exitCode, 0);
    fs::create_directories(station_ + "/recipes");
    const std::string recipe = station_ + "/recipes/White.Sta";
    fs::copy_file(recipe_, recipe);
    // The station's System.sys is reduced to a single MachineType line of 20.
    ASSERT_EQ(AtomicSave(station_ + "/System/System.sys", "MachineType:, 20\r\n"), 0);

    const ProgramRun station = RunLedstation("check " + recipe);  // System/ of the parent folder
    // The copied recipe uses more than 20 bins, so checking it against the station's count fails.
    EXPECT_EQ(station.exitCode, 1);
    EXPECT_NE(station.output.find("beyond the machine's 20 bins"), std::string::npos)
        << station.output;
    const ProgramRun option = RunLedstation("check " + recipe + " --machine-type 50");
    // The --machine-type option takes precedence over the station's System.sys, and with 50 bins
    // the same recipe checks clean.
    EXPECT_EQ(option.exitCode, 0) << option.output;

    const std::string alone = (dir_ / "White.Sta").string();  // no station around it
    fs::copy_file(recipe_, alone);
    const ProgramRun counted = RunLedstation("check " + alone);
    EXPECT_EQ(counted.exitCode, 0) << counted.output;
    // With no System folder to consult, check still succeeds and reports that it read with 50
    // bins.
    EXPECT_NE(counted.output.find("read with 50 bins"), std::string::npos) << counted.output;
}

TEST_F(CommandLineTest, ShowsAndChecksABinFile) {
    const BinTable table = DefaultRecipe(50).binTable;
    const std::string path = (dir_ / "grades.csv").string();
    // The bin file is written from the default 50-bin table, so show can list its rows, such as
    // bin 5 with code B1.
    ASSERT_EQ(AtomicSave(path, WriteBinFile(table, LocalTimeNow())), 0);
    const ProgramRun show = RunLedstation("show " + path);
    EXPECT_EQ(show.exitCode, 0) << show.output;
    EXPECT_NE(show.output.find("\n    5  B1   "), std::string::npos) << show.output;
    EXPECT_EQ(RunLedstation("check " + path).exitCode, 0);
}

TEST_F(CommandLineTest, UsageErrorsAndUnreadableFilesExitWithTwo) {
    const std::string stranger = (dir_ / "note.txt").string();
    ASSERT_EQ(AtomicSave(stranger, "QK03   2024-1-1 0:0\r\n"), 0);
    // Each argument list must give exit code 2 with some output. The lists are: no file; a missing
    // file; a file of no known kind; a directory; a machine type of 0; and an extra argument.
    for (const std::string& args : std::vector<std::string>{
             "check", "show", "check " + (dir_ / "missing.Sta").string(), "check " + stranger,
             "show " + dir_.Path().string(), "check " + stranger + " --machine-type 0",
             "check " + stranger + " extra"}) {
        const ProgramRun result = RunLedstation(args);
        EXPECT_EQ(result.exitCode, 2) << args << "\n" << result.output;
        EXPECT_FALSE(result.output.empty()) << args;
    }
}

}  // namespace
}  // namespace led
