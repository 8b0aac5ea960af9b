#pragma once

#include <functional>
#include <string>
#include <vector>

namespace led {

class Station;

// The progress bar stands at this value before the first step.
inline constexpr int kStartupFirstProgress = 1;

// Where start-up shows how far it has come: the status line and the progress bar.
class StartupView {
  public:
    virtual ~StartupView() = default;
    virtual void ShowStatus(const std::string& text) = 0;
    virtual void ShowProgress(int value) = 0;
};

// For a start-up without a window: only its messages (through the notifier) are of interest.
class SilentStartupView final : public StartupView {
  public:
    void ShowStatus(const std::string&) override {}
    void ShowProgress(int) override {}
};

// Start-up steps that other parts of the station do; a step whose hook is not set does nothing
// but still shows its progress.
struct StartupOptions {
    bool boxTracking = false;
    // Box-tracking mode only.
    std::function<void(Station&)> loadBoxMap;         // System/Bin.binmap; progress 65
    std::function<void(Station&)> fillClawTrack;      // every claw position without a box
    std::function<void(Station&)> loadPrintSettings;  // System/PrintSet.print; progress 70
    std::function<void(Station&)> preparePrinter;     // progress 90
    // Always: the chromaticity presets before the spectrometer is opened, then the remaining
    // preset tables and the label code table after it.
    std::function<void(Station&)> buildPresets;
    std::function<void(Station&)> buildTables;
};

// The start-up initialisation: self-check of the unit, the settings, calibration, dark and
// recipe files of System/ below the station folder, the box-tracking files, the spectrometer
// and the clearing of the test data, in that order. Failures are told through the station's
// notifier with the station's messages; a failed self-check, a missing System.sys,
// SpectrumSet.sys or Calibration.Spm and a spectrometer that does not answer stop the
// sequence, the other failures are told and passed over. A dialog runs it step by step to
// show its progress between the steps.
class StartupSequence {
  public:
    StartupSequence(Station& station, StartupOptions options = {});
    StartupSequence(const StartupSequence&) = delete;
    StartupSequence& operator=(const StartupSequence&) = delete;

    // Runs the next step: its status text (if it has one) is shown before it, its progress
    // value (if it has one) after it completes. False once the sequence has ended.
    bool RunNextStep(StartupView& view);
    // Runs the remaining steps; returns Succeeded().
    bool Run(StartupView& view);

    bool Ended() const { return stopped_ || next_ >= steps_.size(); }
    bool Succeeded() const { return !stopped_ && next_ >= steps_.size(); }

  private:
    struct Step {
        const char* status;         // nullptr: the status line stays
        int progress;               // below 0: the bar stays
        std::function<bool()> run;  // false stops the sequence
    };

    std::function<bool()> Hook(const std::function<void(Station&)>& hook);
    bool TakeStationFolder();
    bool CheckUnit();
    bool LoadSystemSettings();
    bool LoadSpectrometerSettings();
    bool LoadCalibration();
    bool LoadDarks();
    bool LoadRecipe();
    bool OpenSpectrometer();

    Station& station_;
    StartupOptions options_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    bool stopped_ = false;
};

}  // namespace led
