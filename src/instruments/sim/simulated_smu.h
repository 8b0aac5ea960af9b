#pragma once

#include <memory>

#include "common/clock.h"
#include "instruments/sim/virtual_fixture.h"
#include "instruments/smu_library.h"

namespace led {

// The source-measure unit of the virtual fixture. Every output is a current source with a
// voltage compliance (or, for the voltage-driven readings IF and IR, a voltage source with a
// current compliance); a reading that hits the compliance reads the compliance value.
// IR and VR drive the same pins the other way round and read magnitudes. Delays pass on the
// clock before the reading is taken, outside the fixture's lock.
//
// Choices of this unit:
// - SmuPolarityCheck returns the forward current (mA) when the pins conduct forward, minus the
//   reverse current when they conduct only the other way, and exactly 0.0 when neither passes
//   50 uA.
// - SmuStatusFlag: after relay selection it tells the orientation (true: the LED lies the normal
//   way round, for the six-pin package chips 1, 2, 3 on channels 1, 2, 3); after a VF reading it
//   is false: the reading lacks kFixtureVfOffsetVolts.
// - SmuMeasureTHY: the peak voltage of a current ramp up to the current: VF for a sound chip,
//   higher for one that snaps back.
// - SmuMeasureDVF: VF at the start of a heating pulse of `delay` ms minus VF at its end.
// - SmuMeasureIV: the probe reads the luminous intensity (mcd) times the gain of the level
//   (0 "低亮LED" x100, 1 x10, 2 x1, 3 "超高亮LED" x0.1) and clips at 32767; 31000 and more is
//   saturation. Mode 1 returns the reading; mode 0 (range probe) returns the headroom
//   31000 / reading: 0 when saturated, small when the level is well used, large when the light
//   is too weak for it.
// - SmuSetChannelCount(3) routes the three outputs to chips 1, 2 and 3 directly; switching
//   channel 1 off or selecting relays returns to one output through the relays.
// - SmuOutputOff's second argument is a settling time in microseconds.
class SimulatedSmu final : public SmuLibrary {
  public:
    SimulatedSmu(std::shared_ptr<VirtualFixture> fixture, std::shared_ptr<Clock> clock);

    int SmuReadPort(int port) override;
    void SmuWritePort(int port, int value) override;
    void SmuDelay(int micros) override;

    void SmuSourceOn(double volts, double milliamps) override;
    void SmuOutputOff(int channel, int settle) override;
    double SmuPolarityCheck(double volts, double milliamps, int delay_ms) override;
    bool SmuStatusFlag() override;
    void SmuSetPolarity(int polarity) override;
    void SmuSelectChannel(int channel) override;
    void SmuSelectPinGroup(int group) override;
    void SmuSetChannelCount(int count) override;

    double SmuMeasureIF(double volts, double milliamps, int delay_ms) override;
    double SmuMeasureIR(double volts, double milliamps, int delay_ms) override;
    double SmuMeasureVF(double volts, double milliamps, int delay_ms) override;
    double SmuMeasureVR(double volts, double milliamps, int delay_ms) override;
    double SmuMeasureTHY(double volts, double milliamps) override;
    double SmuMeasureDVF(double milliamps, int delay_ms) override;
    double SmuMeasureIV(int mixed, int gain, double volts, double milliamps, int delay_ms,
                        int mode) override;
    void SmuSourceAux(double volts, double milliamps, int channel) override;
    double SmuSelfCheck() override;

    double SmuHoldMeasureIF(int delay_ms) override;
    double SmuHoldMeasureIR(int delay_ms) override;
    double SmuHoldMeasureVF(int delay_ms) override;
    double SmuHoldMeasureVR(int delay_ms) override;
    void SmuSetMixDrive(double volts2, double volts3, double milliamps2,
                        double milliamps3) override;

    double SmuCalOffset(int vf, int point) override;
    double SmuCalPoint(int vf, int point) override;

  private:
    std::shared_ptr<VirtualFixture> fixture_;
    std::shared_ptr<Clock> clock_;

    void WaitMillis(int delay_ms);
    double ForwardCurrent(double volts, double milliamps, int delay_ms);
    double ReverseCurrent(double volts, double milliamps, int delay_ms);
    double ForwardVoltage(double volts, double milliamps, int delay_ms);
    double ReverseVoltage(double volts, double milliamps, int delay_ms);
    SourceSetting MainSource();
};

}  // namespace led
