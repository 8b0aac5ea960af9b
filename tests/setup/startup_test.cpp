// The start-up sequence on the virtual fixture, and the self-check messages.
#include "setup/startup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>

#include "common/atomic_save.h"
#include "engine/station.h"
#include "handler/bin_map_file.h"
#include "instruments/sim/virtual_fixture.h"
#include "setup/box_tracking_startup.h"
#include "setup/calibration_files.h"
#include "setup/default_station.h"
#include "setup/self_check.h"
#include "support/temp_dir.h"

namespace led {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One self-check code and what each check function should make of it: whether it passes, the
// start-up message and the manual check's message.
struct SelfCheckCase {
    const char* name;
    double code;
    const char* atStartup;  // nullptr: start-up shows nothing
    bool passes;
    const char* manual;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const SelfCheckCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs once for each SelfCheckCase listed in the Codes instantiation below.
class SelfCheckTest : public ::testing::TestWithParam<SelfCheckCase> {};

// The same code goes through all three functions because the two sets of bands differ. 12.5 is the
// 100uA error at start-up but the 500uA error in the manual check, and 14.5 lies in a
// start-up-only band, so the manual check gives the linearity text.
TEST_P(SelfCheckTest, StartUpAndTheManualCheckUseTheirOwnBands) {
    const SelfCheckCase& c = GetParam();
    EXPECT_EQ(SelfCheckPassed(c.code), c.passes);
    const std::optional<std::string> message = StartupSelfCheckMessage(c.code);
    // A null pointer cannot become a string, so the silent case is compared with nullopt on its
    // own branch.
    if (c.atStartup == nullptr) {
        EXPECT_EQ(message, std::nullopt);
    } else {
        EXPECT_EQ(message, c.atStartup);
    }
    EXPECT_EQ(ManualSelfCheckMessage(c.code), c.manual);
}

// A code that is not a number fails and gets no start-up message.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Cases run in rising code order. -1.0 passes, yet the manual text is the reverse-voltage one.
// 17.0 and 1000.5 fall between bands, so start-up stays silent. Only 1000.0 asks for the LED to be
// removed. Each test is named after its case.
INSTANTIATE_TEST_SUITE_P(
    Codes, SelfCheckTest,
    ::testing::Values(
        SelfCheckCase{"Zero", 0.0, nullptr, true, "电气测试通过!"},
        SelfCheckCase{"Negative", -1.0, nullptr, true, "反向电压校验出错"},
        SelfCheckCase{"Reverse", 10.0, "反向电压校验出错!  10.000000", false, "反向电压校验出错"},
        SelfCheckCase{"Current", 12.5, "电流100uA校验出错!  12.500000", false, "电流500uA校验出错"},
        SelfCheckCase{"StartupOnlyBand", 14.5, "电流100uA校验出错!  14.500000", false,
                      "电压线性校验出错!"},
        SelfCheckCase{"Gap", 17.0, nullptr, false, "电压线性校验出错!"},
        SelfCheckCase{"Current20mA", 22.0, "电流20mA校验出错!  22.000000", false,
                      "电流20mA校验出错"},
        SelfCheckCase{"Current2000mA", 43.0, "电流2000mA校验出错!  43.000000", false,
                      "电流2000mA校验出错"},
        SelfCheckCase{"Linearity", 51.0, "电压线性校验出错!  51.000000", false,
                      "电压线性校验出错!"},
        SelfCheckCase{"RemoveTheLed", 1000.0, "请移除灯, 然后重新校验!", false,
                      "电压线性校验出错!"},
        SelfCheckCase{"AboveAllBands", 1000.5, nullptr, false, "电压线性校验出错!"},
        SelfCheckCase{"NotANumber", kNaN, nullptr, false, "电压线性校验出错!"}),
    [](const auto& info) { return std::string(info.param.name); });

// Keeps every status text and progress value in the order shown, so a test can compare the whole
// sequence.
class RecordingView final : public StartupView {
  public:
    void ShowStatus(const std::string& text) override { statuses.push_back(text); }
    void ShowProgress(int value) override { progress.push_back(value); }
    std::vector<std::string> statuses;
    std::vector<int> progress;
};

// A station folder as `ledstation init` makes it, on the virtual fixture.
class StartupTest : public ::testing::Test {
  protected:
    // Writes a calibration with compensation {1, 2} and a dark file holding 5.0 before the station
    // is built on the folder, so the loading test can find those values again.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(CreateStationFolder(dir_, error)) << error;
        CalibrationData calibration;
        calibration.compensation = {1.0, 2.0};
        ASSERT_EQ(
            AtomicSave(dir_ / "System" / "Calibration.Spm", WriteCalibrationFile(calibration)), 0);
        ASSERT_EQ(AtomicSave(dir_ / "System" / "CalDark.Dat", WriteDarkFile({{{5.0}, {}, {}}})), 0);
        station_ = std::make_unique<Station>(dir_, MakeInstruments({}), notifier_);
    }
    // Builds a new sequence on each call, so one test can start the same station several times.
    // The view and the notifier keep collecting across calls until cleared.
    bool Run(StartupOptions options = {}) {
        StartupSequence sequence(*station_, std::move(options));
        return sequence.Run(view_);
    }
    // Tests set the fixture's self-check and spectrometer codes here before Run to steer the
    // sequence.
    VirtualFixture& Fixture() { return *station_->Devices().fixture; }

    // Declared before the station, so the folder is removed only after the station is destroyed.
    const testing::TempDir dir_;
    RecordingNotifier notifier_;
    std::unique_ptr<Station> station_;
    RecordingView view_;
};

TEST_F(StartupTest, LoadsEveryFileAndShowsEachStepsProgress) {
    ASSERT_TRUE(Run());
    EXPECT_THAT(notifier_.Messages(), IsEmpty());
    EXPECT_THAT(view_.statuses,
                ElementsAre("初始化:电气检测...", "初始化:加载文件...", "初始化:光谱仪检测..."));
    EXPECT_THAT(view_.progress, ElementsAre(10, 20, 30, 40, 50, 60, 100));  // 60 straight to 100

    const Station& s = *station_;
    EXPECT_EQ(s.settings.MachineType, DefaultSystemSettings().MachineType);
    EXPECT_EQ(s.spectrometerSettings.Pixels, 2048);
    EXPECT_EQ(s.calibration.compensation[1], 2.0);
    EXPECT_EQ(s.darks[0][0], 5.0);
    // The recipe is compared with DefaultRecipe(50) by the item count of its first chip.
    EXPECT_EQ(s.recipe.chips[0].items.size(), DefaultRecipe(50).chips[0].items.size());
    EXPECT_EQ(s.recipePath, dir_ / "System" / "Def.Sta");
    EXPECT_EQ(s.recipeName, "Def.Sta");
}

// A failing code stops before any progress and before loading, so MachineType keeps its 0.
TEST_F(StartupTest, AFailedSelfCheckStopsWithTheMessageOfItsBand) {
    Fixture().SetSelfCheckCode(12.5);
    EXPECT_FALSE(Run());
    EXPECT_THAT(notifier_.Messages(), ElementsAre("电流100uA校验出错!  12.500000"));
    EXPECT_THAT(view_.progress, IsEmpty());
    EXPECT_EQ(station_->settings.MachineType, 0);  // nothing loaded

    notifier_.Clear();
    Fixture().SetSelfCheckCode(17.0);  // in no band: fails without a message
    EXPECT_FALSE(Run());
    EXPECT_THAT(notifier_.Messages(), IsEmpty());

    Fixture().SetSelfCheckCode(-1.0);
    EXPECT_TRUE(Run());
}

// One station file to remove, the message its absence gives, whether Run still succeeds and the
// progress values shown.
struct FileCase {
    const char* file;
    const char* message;
    bool goesOn;
    std::vector<int> progress;
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.file;
}

class StartupFileTest : public StartupTest, public ::testing::WithParamInterface<FileCase> {};

// Progress stops at the step of a file the station needs. Without Calibration.Spm it shows 10, 20,
// 30 and fails, while a missing CalDark.Dat or Def.Sta is reported and start-up still reaches 100.
TEST_P(StartupFileTest, AMissingFileIsToldAndStopsOnlyWhenTheStationCannotWorkWithoutIt) {
    const FileCase& c = GetParam();
    fs::remove(dir_ / "System" / c.file);
    EXPECT_EQ(Run(), c.goesOn);
    EXPECT_THAT(notifier_.Messages(), ElementsAre(c.message));
    EXPECT_EQ(view_.progress, c.progress);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartupFileTest,
    ::testing::Values(
        FileCase{"System.sys", "文件System.sys打开失败!", false, {10}},
        FileCase{"SpectrumSet.sys", "文件SpectrumSet.sys打开失败!", false, {10, 20}},
        FileCase{"Calibration.Spm", "文件Calibration.Spm打开失败!", false, {10, 20, 30}},
        FileCase{"CalDark.Dat", "文件CalDark.Dat打开失败!", true, {10, 20, 30, 40, 50, 60, 100}},
        FileCase{"Def.Sta", "标准文件打开失败!", true, {10, 20, 30, 40, 50, 60, 100}}),
    [](const auto& info) {
        // Each test is named after its file up to the first dot, so "CalDark.Dat" becomes
        // "CalDark".
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

// Files that exist but cannot be used are reported like missing ones. The dark list is left empty
// and the recipe with a bad header is reported as a wrong file type, yet start-up succeeds.
TEST_F(StartupTest, UnusableContentsCountAsAFailedFile) {
    ASSERT_EQ(AtomicSave(dir_ / "System" / "CalDark.Dat", "not a number\r\n"), 0);
    ASSERT_EQ(AtomicSave(dir_ / "System" / "Def.Sta", "QK01   2024-1-1 0:0\r\n"), 0);
    EXPECT_TRUE(Run());
    EXPECT_THAT(notifier_.Messages(), ElementsAre("文件CalDark.Dat打开失败!", "文件类型不正确!"));
    EXPECT_TRUE(station_->darks[0].empty());

    // The second run gives only the calibration message, since a bad Calibration.Spm stops
    // start-up before the still-bad dark and recipe files are read.
    notifier_.Clear();
    ASSERT_EQ(AtomicSave(dir_ / "System" / "Calibration.Spm", "1 2\r\n"), 0);
    EXPECT_FALSE(Run());
    EXPECT_THAT(notifier_.Messages(), ElementsAre("文件Calibration.Spm打开失败!"));
}

// Init code 3 from the spectrometer ends the run after the 60 step, so 100 is never shown.
TEST_F(StartupTest, ASpectrometerThatDoesNotAnswerStopsAtTheLastStep) {
    Fixture().SetSpectrometerInitCode(3);
    EXPECT_FALSE(Run());
    EXPECT_THAT(notifier_.Messages(), ElementsAre("未检测到光谱仪!"));
    EXPECT_THAT(view_.progress, ElementsAre(10, 20, 30, 40, 50, 60));
}

TEST_F(StartupTest, BoxTrackingRunsItsStepsBetweenTheRecipeAndTheSpectrometer) {
    std::vector<std::string> order;
    // Each hook records its name when called. The lambdas hold order by reference, which stays
    // valid because Run finishes inside this test.
    const auto hook = [&order](const char* name) {
        return [&order, name](Station&) { order.push_back(name); };
    };
    StartupOptions options{.boxTracking = true,
                           .loadBoxMap = hook("binmap"),
                           .fillClawTrack = hook("claws"),
                           .loadPrintSettings = hook("print"),
                           .preparePrinter = hook("printer"),
                           .buildPresets = hook("presets"),
                           .buildTables = hook("tables")};
    ASSERT_TRUE(Run(std::move(options)));
    EXPECT_THAT(order, ElementsAre("binmap", "claws", "print", "printer", "presets", "tables"));
    // Box tracking adds the 65, 70 and 90 steps, and the printer status between the recipe and the
    // spectrometer.
    EXPECT_THAT(view_.progress, ElementsAre(10, 20, 30, 40, 50, 60, 65, 70, 90, 100));
    EXPECT_THAT(view_.statuses, ElementsAre("初始化:电气检测...", "初始化:加载文件...",
                                            "初始化打印机...", "初始化:光谱仪检测..."));
}

TEST_F(StartupTest, BoxTrackingReadsTheBinMapAndFindsThePrintSettings) {
    // Every box starts without a bin except box 3 with bin 7 and box 79 with bin 0, so the loop
    // below checks both set and unset boxes.
    BoxBins bins;
    bins.fill(kNoBin);
    bins[3] = 7;
    bins[79] = 0;
    ASSERT_EQ(AtomicSave(dir_ / "System" / "Bin.binmap", BinMapFileBytes(bins)), 0);
    Station tracking(dir_, MakeInstruments({}), notifier_, {.boxTracking = true});
    ASSERT_TRUE(StartupSequence(tracking, WithBoxTracking(tracking)).Run(view_));
    EXPECT_THAT(notifier_.Messages(), IsEmpty());
    EXPECT_THAT(view_.progress, ElementsAre(10, 20, 30, 40, 50, 60, 65, 70, 90, 100));
    const BoxBookView view = tracking.Boxes().View();
    for (int box = 0; box < kHandlerBoxes; ++box)
        EXPECT_EQ(view.boxes[box].bin, bins[box]) << "box " << box;
    EXPECT_EQ(view.claws, std::vector<int>(kCarrierClaws, kNoBox));
}

// With both files removed, the station without box tracking reports nothing. The tracking station
// reports both missing files, starts anyway and leaves every box without a bin.
TEST_F(StartupTest, MissingBoxTrackingFilesAreToldOnlyInThatModeAndStartUpGoesOn) {
    fs::remove(dir_ / "System" / "Bin.binmap");
    fs::remove(dir_ / "System" / "PrintSet.print");
    ASSERT_TRUE(StartupSequence(*station_, WithBoxTracking(*station_)).Run(view_));
    EXPECT_THAT(notifier_.Messages(), IsEmpty());

    Station tracking(dir_, MakeInstruments({}), notifier_, {.boxTracking = true});
    ASSERT_TRUE(StartupSequence(tracking, WithBoxTracking(tracking)).Run(view_));
    EXPECT_THAT(notifier_.Messages(),
                ElementsAre("料盒分级对应文件打开失败!", "打印设置文件打开失败!"));
    for (const BoxSlot& box : tracking.Boxes().View().boxes)
        EXPECT_EQ(box.bin, kNoBin);
}

// One report is recorded first, so the end of the sequence can be seen clearing the counters.
TEST_F(StartupTest, RunsOneStepAtATimeAndClearsTheTestDataAtTheEnd) {
    station_->cycle.Record(std::make_shared<LedReport>());
    ASSERT_EQ(station_->cycle.Counters().Tested(), 1);
    StartupSequence sequence(*station_);
    int steps = 0;
    while (sequence.RunNextStep(view_))
        ++steps;
    EXPECT_TRUE(sequence.Succeeded());
    EXPECT_TRUE(sequence.Ended());
    // A plain run shows seven progress values, so at least seven steps are expected.
    EXPECT_GE(steps, 7);
    // Once the sequence has ended, further calls do nothing and return false.
    EXPECT_FALSE(sequence.RunNextStep(view_));
    EXPECT_EQ(view_.progress.back(), 100);
    EXPECT_EQ(station_->cycle.Counters().Tested(), 0);
    EXPECT_EQ(station_->cycle.NextIndex(), 0);
}

}  // namespace
}  // namespace led
