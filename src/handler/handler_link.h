#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "handler/box_book.h"
#include "handler/port_handshake.h"
#include "handler/serial_exchange.h"

namespace led {

class Clock;
class Notifier;
class SerialPort;
class SmuLibrary;

// What the main window and the box window show of the link.
struct LinkDisplay {
    std::string lastReceivedText;        // hex text of the current (or last) exchange
    int confirmedCount = 0;              // boxes confirmed by the last BoxFlagFrame
    std::string confirmedText;           // ",   box, count" per confirmed box
    std::optional<int> lastClosedCount;  // LEDs in the box closed last
    std::string countReportText;         // the last accepted BoxCountFrame of the status poll
    std::string clearingReportText;      // the BoxCountFrame that started clearing
    std::vector<ClosedBox> closedBoxes;  // every box closed since start, oldest first
};

// The link to the handler in box-tracking mode: the status poll on the serial line, the
// handling of its two reports, the closing of full boxes and the clearing mode. The GUI thread
// (or the headless runner) calls the ticks; the automatic worker uses Handshake() and the
// BoxBook. Every operator message goes through the notifier.
class HandlerLink {
  public:
    using BoxClosedListener = std::function<void(const ClosedBox&)>;

    // pauseClock sleeps the 1 ms pauses of the serial exchanges and the commands; testClock is
    // the fixture's clock that times each test.
    HandlerLink(SmuLibrary& ports, SerialPort& serial, BoxBook& book, const Clock& testClock,
                Clock& pauseClock, Notifier& notifier);

    PortHandshake& Handshake() { return handshake_; }
    BoxBook& Book() { return book_; }

    // Opens the serial line (box-tracking mode only).
    bool OpenHandlerPort();
    bool SerialOpen() const { return serial_.IsOpen(); }
    // A serial read failed and the operator has been told: the program is to shut down.
    bool ShutdownRequested() const { return serial_.ReadFailed(); }

    // The automatic run as far as the handler is concerned. Refused while clearing, also while
    // clearing still waits for the handler's count report ("请先停止手动清料!"), and during
    // another automatic run.
    bool BeginAutomaticRun();
    void EndAutomaticRun();
    bool AutomaticRunning() const { return mode_ == Mode::Automatic; }

    // Timer 1 (1 ms): the start poll, during an automatic run.
    void StartPollTick();
    // Timer 4 (1 ms): during an automatic run with the serial line open and no cycle busy,
    // asks for the handler's status and handles its report.
    void StatusPollTick();

    // "开始清料": refused during an automatic run ("请先停止自动测试!"); without the serial line or
    // without the handler's count report it stops again with "数据异常!". From the moment it is
    // called no automatic run can begin, even on another thread, until clearing stops.
    bool StartClearing();
    // Timer 5 (50 ms) while clearing: confirmed boxes holding any LED are closed.
    void ClearingPollTick();
    // "停止清料".
    void StopClearing();
    bool Clearing() const { return clearing_; }

    // Called for every box closed (label printing, displays), on the polling thread. Listeners
    // are added before the polls start.
    void AddBoxClosedListener(BoxClosedListener listener);

    LinkDisplay Display() const;

  private:
    // An automatic run and clearing exclude each other; either claims the link whole.
    enum class Mode { Idle, Automatic, Clearing };
    enum class Report { BoxFlags, BoxCounts };
    struct AwaitRules {
        int firstBytesAttempts;
        bool takeFlags;
        bool takeCounts;
        bool skipOthers;  // discard an unknown answer and go on reading, instead of giving up
    };

    std::optional<Report> AwaitReport(const AwaitRules& rules);
    void HandleFlagReport(bool clearingPoll);
    bool HandleCountReport();
    void CloseBoxes(const std::vector<ClosedBox>& closed);
    void Pause();

    PortHandshake handshake_;
    SerialExchange serial_;
    BoxBook& book_;
    Clock& pauseClock_;
    Notifier& notifier_;
    std::atomic<Mode> mode_{Mode::Idle};
    std::atomic<bool> clearing_{false};  // clearing has begun: the clearing poll runs
    std::vector<BoxClosedListener> listeners_;
    mutable std::mutex displayMutex_;
    LinkDisplay display_;
};

}  // namespace led
