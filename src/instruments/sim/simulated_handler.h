#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "handler/carrier_geometry.h"

namespace led {

class Clock;
class HandlerPorts;
class VirtualFixture;

struct SimulatedHandlerOptions {
    uint64_t seed = 1;
    int fullCount = 1000;    // LEDs a box takes before the handler flags it full
    double undoShare = 0.0;  // share of drops called back with ControlPort bit 7
    int minTestMs = 0;  // Mintesttime: a box code sooner than this after the test began is early
    int64_t indexMicros = 20000;  // carrier index and feed per LED, on the fixture's clock
    // The request stays raised until the station has read it, and at least this long (real
    // time; 0 lets a fast run go at the station's pace).
    std::chrono::microseconds startPulse{0};
    std::chrono::milliseconds beginTimeout{500};  // no test began: the request is raised again
    int countReportEvery = 50;  // after every n-th LED the next status answer is a count report
    int ledLimit = 0;           // LEDs to feed; 0 for no end
};

// Where an LED went, as the handler saw it.
inline constexpr int kOnCarrier = -1;

struct HandledLed {
    int box = kNoBox;              // the box code received for it
    int droppedInto = kOnCarrier;  // a box, kOnCarrier, or kNoBox (called back, no box, fell off)
    bool undone = false;           // its drop was called back (ControlPort bit 7)
    int64_t codeDelayMicros = 0;   // from the test's start to its box code, on the fixture's clock
    int boxFill = 0;               // how often its box had been emptied before it dropped in
};

struct EmptiedBox {
    int box = 0;
    int count = 0;
    friend bool operator==(const EmptiedBox&, const EmptiedBox&) = default;
};

// The sorting machine as the station meets it: on the fixture's handler ports it feeds an LED,
// raises and drops the start request, reads back the box code when the test is done, carries
// the LED on its 105-claw carrier to its box, calls a share of drops back, flags full boxes, and
// answers the status requests of a pseudo-terminal whose slave side the station opens as its
// serial port. It keeps its own record of every LED so that both sides can be compared. It runs
// on its own thread, on the fixture's clock (virtual or real). The station stops using the ports
// before the handler is stopped and destroyed.
class SimulatedHandler {
  public:
    SimulatedHandler(VirtualFixture& fixture, Clock& clock, SimulatedHandlerOptions options);
    ~SimulatedHandler();
    SimulatedHandler(const SimulatedHandler&) = delete;
    SimulatedHandler& operator=(const SimulatedHandler&) = delete;

    // The device the station opens as the handler's serial port.
    const std::string& SerialDevicePath() const { return slavePath_; }

    void Start();
    void Stop();

    std::vector<HandledLed> Leds() const;
    // Until `count` LEDs have been tested (their test-done byte seen), at most `timeout`.
    bool WaitForLeds(int count, std::chrono::milliseconds timeout) const;
    std::array<int, kHandlerBoxes> BoxCounts() const;
    // Boxes taken out: full ones the station acknowledged, and those emptied while clearing.
    std::vector<EmptiedBox> EmptiedBoxes() const;
    // Box codes that came sooner than the minimum test time.
    int EarlyCodes() const;
    bool Clearing() const;

  private:
    enum class Phase {
        Indexing,
        Requesting,
        AwaitingBegin,
        Testing,
        ReportingCounts,
        Idle,
        Clearing
    };
    enum class Answer { None, Flags, Counts };
    struct PortEvent {
        int port;
        int value;
        int64_t micros;
    };

    void Run();
    void OnPortWrite(int port, int value);
    void HandleEvent(const PortEvent& event);
    int64_t AdvancePhase();  // the micros to sleep on the fixture's clock before the next round
    void WaitForActivity(bool sleeping);
    void ServeSerial();
    void AnswerStatusRequest();

    void FeedLed();
    void BeginTest(int64_t micros);
    void FinishLed(int64_t micros);
    void OnAcknowledge();
    void EmptyBox(int box);
    void StartClearing();
    void StopClearing();
    void NextLed();
    void IndexCarrier();
    void SetRequest(bool raised);
    std::vector<uint8_t> CountFrame();
    std::vector<uint8_t> FlagFrame();

    VirtualFixture& fixture_;
    HandlerPorts& ports_;
    Clock& clock_;
    const SimulatedHandlerOptions options_;
    std::mt19937_64 random_;

    int master_ = -1;
    int slave_ = -1;
    int wake_[2] = {-1, -1};
    std::string slavePath_;
    std::thread thread_;
    std::atomic<bool> stop_{false};

    mutable std::mutex mutex_;
    mutable std::condition_variable ledDone_;
    Phase phase_ = Phase::Indexing;
    std::chrono::steady_clock::time_point deadline_;
    int64_t indexUntilMicros_ = 0;
    bool undoDecided_ = false;  // the drop check shown with the current request
    bool codeSeen_ = false;
    int codeValue_ = 255;
    int64_t codeMicros_ = 0;
    int64_t beginMicros_ = 0;
    bool countSent_ = false;
    bool statusRequested_ = false;
    bool clearingCountDue_ = false;
    Answer lastAnswer_ = Answer::None;
    std::array<int, kCarrierClaws> carrier_{};  // LED index per claw, kOnCarrier when empty
    std::array<int, kHandlerBoxes> boxCounts_{};
    std::array<int, kHandlerBoxes> boxFills_{};  // times each box was emptied
    std::array<bool, kHandlerBoxes> lastFlags_{};
    std::array<bool, kHandlerBoxes> previousFlags_{};
    std::deque<int> pending_;  // LEDs whose drop may still be called back, oldest first
    std::vector<HandledLed> leds_;
    std::vector<EmptiedBox> emptied_;
    int earlyCodes_ = 0;
};

}  // namespace led
