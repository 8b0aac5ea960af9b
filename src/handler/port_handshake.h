#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "handler/port_codes.h"

namespace led {

class Clock;
class SmuLibrary;

// The handler's two I/O ports. The handler raises ControlPort bit 0 to ask for a test; the
// station answers with the complemented box code on CodePort and then drives ControlPort bit 0
// low. Commands go out on CodePort after an idle byte. The start poll runs on the GUI (or poll)
// thread, the other steps on the automatic worker.
class PortHandshake {
  public:
    // testClock times the test (the fixture's clock); pauseClock sleeps the 1 ms command pauses.
    PortHandshake(SmuLibrary& ports, const Clock& testClock, Clock& pauseClock);

    // Every 1 ms during an automatic run: a raised start request is remembered for the worker.
    void StartPollTick();
    // Waits for the start request, then for the falling edge of ControlPort bit 0, and marks the
    // cycle busy. False, promptly, when the run is stopped first.
    bool TakeStartRequest(const std::atomic<bool>& running);
    // Idle bytes on both ports; the start time.
    void BeginTest();
    // Holds the code back until minTestMs have passed since BeginTest, sends 255 - box, waits
    // sentBinDelayMs and reports the test done (254 on ControlPort).
    void DeliverBoxCode(int box, int minTestMs, int sentBinDelayMs);
    // The end of the LED's cycle: the status poll may run again.
    void EndCycle();

    // 255 on CodePort, 1 ms, then the command byte.
    void WriteCommand(int code);

    bool CycleBusy() const { return cycleBusy_; }
    // A new run starts without a request left from the last one.
    void ResetStartRequest();

  private:
    void ForgetStartRequest();

    SmuLibrary& ports_;
    const Clock& testClock_;
    Clock& pauseClock_;
    std::atomic<bool> startRequest_{false};
    std::atomic<bool> cycleBusy_{false};
    std::mutex requestMutex_;
    std::mutex codePortMutex_;  // a command never lands between a box code and test done
    std::condition_variable requestRaised_;
    int64_t testStartMicros_ = 0;
};

}  // namespace led
