/*
 * Serves as the unit's port layer in handler tests. ControlPort reads come from a script and the
 * code under test writes to the ports, each write logged with the current virtual time. Tests then
 * inspect Writes or WrittenTo. The two hooks let a test act at a chosen moment, for example by
 * blocking a poll mid-read or starting another thread during a pause. A mutex guards the script
 * and the log, and the read counter is atomic, so handler threads and the test thread can use one
 * instance at once.
 */
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "common/clock.h"
#include "instruments/smu_library.h"

namespace led::test {

// One logged write. The defaulted == lets tests compare whole writes, time included, with
// EXPECT_EQ and ElementsAre.
struct PortWrite {
    int port = 0;
    int value = 0;
    int64_t micros = 0;  // on the virtual clock
    friend bool operator==(const PortWrite&, const PortWrite&) = default;
};

// The handler's two ports behind the unit's port calls: inputs set by the test (ControlPort may
// follow a script, one value per read, the last one repeating), writes recorded with their time
// on a virtual clock that SmuDelay advances. The measuring operations are never called here.
class FakePorts final : public SmuLibrary {
  public:
    explicit FakePorts(VirtualClock& clock) : clock_(clock) {}

    void SetControlInput(int value) { ScriptControlInput({value}); }
    // Replacing the script restarts it at its first value. An empty script makes every ControlPort
    // read return 0.
    void ScriptControlInput(std::vector<int> values) {
        std::lock_guard lock(mutex_);
        script_ = std::move(values);
        next_ = 0;
    }
    // Counts only ControlPort reads. Being atomic, it can be read without the lock while another
    // thread polls.
    int ControlReads() const { return reads_; }
    // Returns a copy taken under the lock, so callers iterate it while other threads keep writing.
    std::vector<PortWrite> Writes() const {
        std::lock_guard lock(mutex_);
        return writes_;
    }
    // Keeps write order. Writes (Control 255), (Code 255), (Code 250) give {255, 250} for the code
    // port.
    std::vector<int> WrittenTo(int port) const {
        std::vector<int> values;
        for (const PortWrite& write : Writes()) {
            if (write.port == port)
                values.push_back(write.value);
        }
        return values;
    }
    void ClearWrites() {
        std::lock_guard lock(mutex_);
        writes_.clear();
    }

    // Other ports read 0 and are not counted. next_ stops at the last index, so script {1, 0}
    // reads 1, 0, 0, 0 and so on.
    int SmuReadPort(int port) override {
        if (port != kControlPort)
            return 0;
        ++reads_;
        int value = 0;
        {
            std::lock_guard lock(mutex_);
            if (!script_.empty()) {
                value = script_[next_];
                if (next_ + 1 < script_.size())
                    ++next_;
            }
        }
        // The hook runs after the lock is released, so a hook that blocks does not hold other
        // threads out of the script or the log.
        if (onControlRead)
            onControlRead();
        return value;
    }
    void SmuWritePort(int port, int value) override {
        std::lock_guard lock(mutex_);
        writes_.push_back({port, value, clock_.NowMicros()});
    }
    void SmuDelay(int micros) override {
        clock_.Advance(micros);
        if (onDelay)
            onDelay();
    }

    std::function<void()> onDelay;        // runs inside every SmuDelay
    std::function<void()> onControlRead;  // runs in every read of ControlPort, once it is read

    void SmuSourceOn(double, double) override {}
    void SmuOutputOff(int, int) override {}
    double SmuPolarityCheck(double, double, int) override { return 0.0; }
    bool SmuStatusFlag() override { return false; }
    void SmuSetPolarity(int) override {}
    void SmuSelectChannel(int) override {}
    void SmuSelectPinGroup(int) override {}
    void SmuSetChannelCount(int) override {}
    double SmuMeasureIF(double, double, int) override { return 0.0; }
    double SmuMeasureIR(double, double, int) override { return 0.0; }
    double SmuMeasureVF(double, double, int) override { return 0.0; }
    double SmuMeasureVR(double, double, int) override { return 0.0; }
    double SmuMeasureTHY(double, double) override { return 0.0; }
    double SmuMeasureDVF(double, int) override { return 0.0; }
    double SmuMeasureIV(int, int, double, double, int, int) override { return 0.0; }
    void SmuSourceAux(double, double, int) override {}
    double SmuSelfCheck() override { return 0.0; }
    double SmuHoldMeasureIF(int) override { return 0.0; }
    double SmuHoldMeasureIR(int) override { return 0.0; }
    double SmuHoldMeasureVF(int) override { return 0.0; }
    double SmuHoldMeasureVR(int) override { return 0.0; }
    void SmuSetMixDrive(double, double, double, double) override {}
    double SmuCalOffset(int, int) override { return 0.0; }
    double SmuCalPoint(int, int) override { return 0.0; }

  private:
    VirtualClock& clock_;
    mutable std::mutex mutex_;
    std::vector<int> script_;
    // Index of the value the next read returns. While the script is non-empty it stays below its
    // size.
    size_t next_ = 0;
    std::atomic<int> reads_{0};
    std::vector<PortWrite> writes_;
};

}  // namespace led::test
