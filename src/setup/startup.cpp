/*
 * Builds the start-up as a list of steps in the constructor and runs them one at a time. Each step
 * carries an optional status text, an optional progress value and a callable; a callable that
 * returns false stops the sequence. next_ and stopped_ hold where the sequence stands, so a dialog
 * can call RunNextStep between repaints while Run drives it to the end. The order matters: the
 * settings are read before the recipe, whose reader takes MachineType, and the spectrometer is
 * configured after its settings are loaded.
 */
#include "setup/startup.h"

#include <optional>
#include <string>

#include "common/text_file.h"
#include "engine/standard_file.h"
#include "engine/station.h"
#include "setup/calibration_files.h"
#include "setup/self_check.h"
#include "setup/settings_files.h"

namespace led {
namespace {

// A step with this progress value leaves the bar where it stands after it runs.
constexpr int kNoProgress = -1;

}  // namespace

StartupSequence::StartupSequence(Station& station, StartupOptions options)
    : station_(station), options_(std::move(options)) {
    // Wraps a member function in a callable that captures this. The sequence can be neither copied
    // nor moved, so the captured pointer stays valid for as long as the steps exist.
    const auto step = [this](bool (StartupSequence::*run)()) {
        return [this, run] { return (this->*run)(); };
    };
    steps_ = {
        {nullptr, kNoProgress, step(&StartupSequence::TakeStationFolder)},
        {"初始化:电气检测...", 10, step(&StartupSequence::CheckUnit)},
        {"初始化:加载文件...", 20, step(&StartupSequence::LoadSystemSettings)},
        {nullptr, 30, step(&StartupSequence::LoadSpectrometerSettings)},
        {nullptr, 40, step(&StartupSequence::LoadCalibration)},
        {nullptr, 50, step(&StartupSequence::LoadDarks)},
        {nullptr, 60, step(&StartupSequence::LoadRecipe)},
    };
    // The box-tracking steps sit between the recipe and the presets, so their progress values of
    // 65 to 90 follow the recipe's 60.
    if (options_.boxTracking) {
        // Each hook is passed as a member of options_, which lives as long as the sequence, so the
        // reference that Hook keeps stays valid.
        steps_.push_back({nullptr, 65, Hook(options_.loadBoxMap)});
        steps_.push_back({nullptr, kNoProgress, Hook(options_.fillClawTrack)});
        steps_.push_back({nullptr, 70, Hook(options_.loadPrintSettings)});
        steps_.push_back({"初始化打印机...", 90, Hook(options_.preparePrinter)});
    }
    steps_.push_back({nullptr, kNoProgress, Hook(options_.buildPresets)});
    steps_.push_back(
        {"初始化:光谱仪检测...", kNoProgress, step(&StartupSequence::OpenSpectrometer)});
    // The test data is cleared after the spectrometer is open and before the tables are built.
    steps_.push_back({nullptr, kNoProgress, [this] {
                          station_.cycle.ClearTestData();
                          return Hook(options_.buildTables)();
                      }});
    // The last step does nothing but move the bar to 100.
    steps_.push_back({nullptr, 100, [] { return true; }});
}

bool StartupSequence::RunNextStep(StartupView& view) {
    if (Ended())
        return false;
    // next_ advances only when a step succeeds. After a failure, Ended() is true through stopped_
    // and the failed step is never retried.
    const Step& step = steps_[next_];
    if (step.status != nullptr)
        view.ShowStatus(step.status);
    if (!step.run()) {
        stopped_ = true;
        return false;
    }
    ++next_;
    if (step.progress >= 0)
        view.ShowProgress(step.progress);
    return true;
}

bool StartupSequence::Run(StartupView& view) {
    while (RunNextStep(view)) {
    }
    return Succeeded();
}

// The returned callable holds a reference to hook, so hook must outlive it. An unset hook makes
// the step pass without doing anything.
std::function<bool()> StartupSequence::Hook(const std::function<void(Station&)>& hook) {
    return [this, &hook] {
        if (hook)
            hook(station_);
        return true;
    };
}

bool StartupSequence::TakeStationFolder() {
    // The recipe always starts as Def.Sta in the System folder.
    station_.recipePath = station_.SystemFile("Def.Sta");
    station_.recipeName = "Def.Sta";
    return true;
}

bool StartupSequence::CheckUnit() {
    const double code = station_.Smu().SmuSelfCheck();
    if (SelfCheckPassed(code))
        return true;
    if (const std::optional<std::string> message = StartupSelfCheckMessage(code))
        station_.Notify().Inform(*message);
    return false;
}

bool StartupSequence::LoadSystemSettings() {
    const auto lines = ReadGbkLines(station_.SystemFile("System.sys"));
    if (!lines) {
        station_.Notify().Inform("文件System.sys打开失败!");
        return false;
    }
    ReadSystemSettings(*lines, station_.settings);
    return true;
}

bool StartupSequence::LoadSpectrometerSettings() {
    const auto lines = ReadGbkLines(station_.SystemFile("SpectrumSet.sys"));
    if (!lines) {
        station_.Notify().Inform("文件SpectrumSet.sys打开失败!");
        return false;
    }
    ReadSpectrometerSettings(*lines, station_.spectrometerSettings);
    return true;
}

// A calibration file whose contents cannot be used is as good as missing.
bool StartupSequence::LoadCalibration() {
    const auto lines = ReadGbkLines(station_.SystemFile("Calibration.Spm"));
    std::string error;
    if (!lines || !ReadCalibrationFile(*lines, station_.calibration, error)) {
        station_.Notify().Inform("文件Calibration.Spm打开失败!");
        return false;
    }
    return true;
}

bool StartupSequence::LoadDarks() {
    const auto lines = ReadGbkLines(station_.SystemFile("CalDark.Dat"));
    std::string error;
    // A missing or unreadable dark file is told, but the step still returns true, so start-up goes
    // on.
    if (!lines || !ReadDarkFile(*lines, station_.darks, error))
        station_.Notify().Inform("文件CalDark.Dat打开失败!");
    return true;
}

bool StartupSequence::LoadRecipe() {
    const auto lines = ReadGbkLines(station_.recipePath);
    if (!lines) {
        station_.Notify().Inform("标准文件打开失败!");
    } else if (!ReadStandardFile(*lines, station_.settings.MachineType, station_.recipe)) {
        station_.Notify().Inform("文件类型不正确!");
    }
    return true;
}

bool StartupSequence::OpenSpectrometer() {
    SpectrometerLibrary& spectrometer = station_.Spectrometer();
    // The setup is applied before Emission_Init, and any nonzero result from it counts as no
    // spectrometer.
    spectrometer.Configure(station_.MakeSpectrometerSetup());
    if (spectrometer.Emission_Init() != 0) {
        station_.Notify().Inform("未检测到光谱仪!");
        return false;
    }
    return true;
}

}  // namespace led
