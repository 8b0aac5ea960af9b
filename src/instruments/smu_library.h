#pragma once

namespace led {

// I/O addresses of the handler's two 8-bit ports, reached through the unit.
inline constexpr int kControlPort = 0x250;
inline constexpr int kCodePort = 0x251;

// The source-measure unit with its relay matrix, microsecond delay and the handler's digital
// I/O ports. Units: V, mA and ms (delays of measurements), microseconds for SmuDelay.
// Implementations are safe to call from the GUI thread and the test worker at once.
class SmuLibrary {
public:
    virtual ~SmuLibrary() = default;

    virtual int SmuReadPort(int port) = 0;                 // the input byte
    virtual void SmuWritePort(int port, int value) = 0;    // writes one byte
    virtual void SmuDelay(int micros) = 0;                 // returns after the time

    virtual void SmuSourceOn(double volts, double milliamps) = 0;  // drives channel 1, stays on
    virtual void SmuOutputOff(int channel, int settle) = 0;        // settle: 0, or 600 after a held VR
    virtual double SmuPolarityCheck(double volts, double milliamps, int delay_ms) = 0;  // 0.0: no conduction
    virtual bool SmuStatusFlag() = 0;
    virtual void SmuSetPolarity(int polarity) = 0;   // 0 or 1
    virtual void SmuSelectChannel(int channel) = 0;  // 1 to 3
    virtual void SmuSelectPinGroup(int group) = 0;   // 0 to 3
    virtual void SmuSetChannelCount(int count) = 0;  // 3 enables channels 2 and 3

    virtual double SmuMeasureIF(double volts, double milliamps, int delay_ms) = 0;  // mA
    virtual double SmuMeasureIR(double volts, double milliamps, int delay_ms) = 0;  // mA
    virtual double SmuMeasureVF(double volts, double milliamps, int delay_ms) = 0;  // V
    virtual double SmuMeasureVR(double volts, double milliamps, int delay_ms) = 0;  // V
    virtual double SmuMeasureTHY(double volts, double milliamps) = 0;
    virtual double SmuMeasureDVF(double milliamps, int delay_ms) = 0;
    // mixed: 1 with channels 2 and 3 lit too; gain 0..3; 31000 or more is saturation.
    virtual double SmuMeasureIV(int mixed, int gain, double volts, double milliamps, int delay_ms,
                                int mode) = 0;
    virtual void SmuSourceAux(double volts, double milliamps, int channel) = 0;  // 0, 0: off
    virtual double SmuSelfCheck() = 0;  // 0 on success, else an error code

    virtual double SmuHoldMeasureIF(int delay_ms) = 0;  // with the output already on
    virtual double SmuHoldMeasureIR(int delay_ms) = 0;
    virtual double SmuHoldMeasureVF(int delay_ms) = 0;
    virtual double SmuHoldMeasureVR(int delay_ms) = 0;
    virtual void SmuSetMixDrive(double volts2, double volts3, double milliamps2,
                                double milliamps3) = 0;

    virtual double SmuCalOffset(int vf, int point) = 0;  // vf: 1 VF, 0 VR; point 0..10
    virtual double SmuCalPoint(int vf, int point) = 0;
};

}  // namespace led
