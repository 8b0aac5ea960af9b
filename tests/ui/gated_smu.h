#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "instruments/smu_library.h"

namespace led::test {

// The fixture's unit with a gate: armed with n, the worker stops at the n-th pause of the
// continuous test (after the n-th LED), or at the n-th test-done byte of the automatic test
// (the n-th LED in hand, its box code sent), and waits there until released, so a test sees the
// run at a known point and knows how many LEDs it has tested.
class GatedSmu final : public SmuLibrary {
  public:
    explicit GatedSmu(std::unique_ptr<SmuLibrary> unit) : unit_(std::move(unit)) {}
    ~GatedSmu() override { Release(); }

    void HoldAtPause(int n) { Arm(Stop::Pause, n); }
    void HoldAtTestDone(int n) { Arm(Stop::TestDone, n); }
    bool Holding() const;
    // Opens the gate for good (until armed again).
    void Release();

    void SmuDelay(int micros) override;

    int SmuReadPort(int port) override { return unit_->SmuReadPort(port); }
    void SmuWritePort(int port, int value) override;
    void SmuSourceOn(double v, double ma) override { unit_->SmuSourceOn(v, ma); }
    void SmuOutputOff(int channel, int settle) override { unit_->SmuOutputOff(channel, settle); }
    double SmuPolarityCheck(double v, double ma, int d) override {
        return unit_->SmuPolarityCheck(v, ma, d);
    }
    bool SmuStatusFlag() override { return unit_->SmuStatusFlag(); }
    void SmuSetPolarity(int polarity) override { unit_->SmuSetPolarity(polarity); }
    void SmuSelectChannel(int channel) override { unit_->SmuSelectChannel(channel); }
    void SmuSelectPinGroup(int group) override { unit_->SmuSelectPinGroup(group); }
    void SmuSetChannelCount(int count) override { unit_->SmuSetChannelCount(count); }
    double SmuMeasureIF(double v, double ma, int d) override {
        return unit_->SmuMeasureIF(v, ma, d);
    }
    double SmuMeasureIR(double v, double ma, int d) override {
        return unit_->SmuMeasureIR(v, ma, d);
    }
    double SmuMeasureVF(double v, double ma, int d) override {
        return unit_->SmuMeasureVF(v, ma, d);
    }
    double SmuMeasureVR(double v, double ma, int d) override {
        return unit_->SmuMeasureVR(v, ma, d);
    }
    double SmuMeasureTHY(double v, double ma) override { return unit_->SmuMeasureTHY(v, ma); }
    double SmuMeasureDVF(double ma, int d) override { return unit_->SmuMeasureDVF(ma, d); }
    double SmuMeasureIV(int mixed, int gain, double v, double ma, int d, int mode) override {
        return unit_->SmuMeasureIV(mixed, gain, v, ma, d, mode);
    }
    void SmuSourceAux(double v, double ma, int channel) override {
        unit_->SmuSourceAux(v, ma, channel);
    }
    double SmuSelfCheck() override { return unit_->SmuSelfCheck(); }
    double SmuHoldMeasureIF(int d) override { return unit_->SmuHoldMeasureIF(d); }
    double SmuHoldMeasureIR(int d) override { return unit_->SmuHoldMeasureIR(d); }
    double SmuHoldMeasureVF(int d) override { return unit_->SmuHoldMeasureVF(d); }
    double SmuHoldMeasureVR(int d) override { return unit_->SmuHoldMeasureVR(d); }
    void SmuSetMixDrive(double v2, double v3, double ma2, double ma3) override {
        unit_->SmuSetMixDrive(v2, v3, ma2, ma3);
    }
    double SmuCalOffset(int vf, int point) override { return unit_->SmuCalOffset(vf, point); }
    double SmuCalPoint(int vf, int point) override { return unit_->SmuCalPoint(vf, point); }

  private:
    enum class Stop { Pause, TestDone };

    void Arm(Stop stop, int n);
    void Pass(Stop stop);

    std::unique_ptr<SmuLibrary> unit_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Stop stop_ = Stop::Pause;
    int stopsLeft_ = 0;     // 0: the gate is open
    bool holding_ = false;  // a worker waits in the gate
};

}  // namespace led::test
