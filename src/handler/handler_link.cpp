/*
 * Drives the serial exchange with the handler. An atomic mode keeps an automatic run and manual
 * clearing apart. Each poll sends a status request and waits for a flag or count frame. A decoded
 * frame is applied to the BoxBook, and closed boxes are shown and passed to every registered
 * listener.
 */
#include "handler/handler_link.h"

#include "common/clock.h"
#include "common/notifier.h"
#include "handler/frames.h"

namespace led {
namespace {

constexpr int kFirstBytesAttempts = 50;
constexpr int kFlagFrameAttempts = 50;
// Attempts are 1 ms pauses: up to 50 for the first bytes, then the count restarts at 50 for a flag
// frame or 450 for the longer count frame.
constexpr int kCountFrameAttempts = 450;
constexpr int64_t kPollPauseMicros = 1000;
// Both header bytes are needed to tell the reports apart.
constexpr size_t kHeaderTextLength = 4;
constexpr int kClearingCloseThreshold = 1;

constexpr const char kDataFault[] = "数据异常!";

}  // namespace

HandlerLink::HandlerLink(SmuLibrary& ports, SerialPort& serial, BoxBook& book,
                         const Clock& testClock, Clock& pauseClock, Notifier& notifier)
    : handshake_(ports, testClock, pauseClock),
      serial_(serial, notifier),
      book_(book),
      pauseClock_(pauseClock),
      notifier_(notifier) {}

bool HandlerLink::OpenHandlerPort() {
    return serial_.OpenHandlerPort();
}

bool HandlerLink::BeginAutomaticRun() {
    Mode held = Mode::Idle;
    // Only Idle becomes Automatic; on failure, compare_exchange_strong stores the mode it found in
    // held, which tells clearing apart from a run already going.
    if (!mode_.compare_exchange_strong(held, Mode::Automatic)) {
        if (held == Mode::Clearing)
            notifier_.Inform("请先停止手动清料!");
        return false;
    }
    handshake_.ResetStartRequest();
    book_.BeginRun();
    return true;
}

void HandlerLink::EndAutomaticRun() {
    Mode automatic = Mode::Automatic;
    // Any other mode is left as is, so clearing is never ended here.
    mode_.compare_exchange_strong(automatic, Mode::Idle);
}

void HandlerLink::StartPollTick() {
    if (AutomaticRunning())
        handshake_.StartPollTick();
}

void HandlerLink::StatusPollTick() {
    if (!AutomaticRunning() || !serial_.IsOpen() || handshake_.CycleBusy())
        return;
    const std::optional<Report> report =
        AwaitReport({kFirstBytesAttempts, /*takeFlags=*/true, /*takeCounts=*/true,
                     /*skipOthers=*/false});
    // A cycle may have begun during the exchange. A count report is then not taken (the
    // handler hears no acknowledge and keeps its queue too): taken, it would empty the drop
    // queue before the LED in hand is in it, and the two sides would undo different drops.
    if (report == Report::BoxFlags) {
        HandleFlagReport(/*clearingPoll=*/false);
    } else if (report == Report::BoxCounts && !handshake_.CycleBusy() && HandleCountReport()) {
        {
            std::lock_guard lock(displayMutex_);
            display_.countReportText = serial_.ExchangeText();
        }
        // Only a count report the book accepted is acknowledged; a rejected one gets none.
        handshake_.WriteCommand(kAcknowledgeCommand);
    }
}

bool HandlerLink::StartClearing() {
    Mode held = Mode::Idle;
    // From Clearing, the exchange fails but held is Clearing, so clearing starts over; only an
    // automatic run refuses.
    if (!mode_.compare_exchange_strong(held, Mode::Clearing) && held == Mode::Automatic) {
        notifier_.Inform("请先停止自动测试!");
        return false;
    }
    if (!serial_.IsOpen()) {
        // StopClearing sends the stop command and returns the mode to Idle, undoing the switch
        // above.
        StopClearing();
        notifier_.Inform(kDataFault);
        return false;
    }
    handshake_.WriteCommand(kStartClearingCommand);
    const std::optional<Report> report =
        AwaitReport({kCountFrameAttempts, /*takeFlags=*/false, /*takeCounts=*/true,
                     /*skipOthers=*/true});
    if (report != Report::BoxCounts) {
        StopClearing();
        if (!serial_.ReadFailed())
            notifier_.Inform(kDataFault);
        return false;
    }
    // The flag lists are emptied so that only two flag reports, both received while clearing,
    // confirm a box.
    book_.ClearFlagLists();
    clearing_ = true;
    {
        std::lock_guard lock(displayMutex_);
        display_.clearingReportText = serial_.ExchangeText();
    }
    // Its acceptance is not checked: clearing goes on even when a count exceeds the full-box
    // count.
    HandleCountReport();
    return true;
}

void HandlerLink::ClearingPollTick() {
    if (!clearing_ || !serial_.IsOpen())
        return;
    const std::optional<Report> report =
        AwaitReport({kFirstBytesAttempts, /*takeFlags=*/true, /*takeCounts=*/false,
                     /*skipOthers=*/false});
    if (report == Report::BoxFlags)
        HandleFlagReport(/*clearingPoll=*/true);
}

void HandlerLink::StopClearing() {
    handshake_.WriteCommand(kStopClearingCommand);
    clearing_ = false;
    Mode clearing = Mode::Clearing;
    mode_.compare_exchange_strong(clearing, Mode::Idle);
}

void HandlerLink::AddBoxClosedListener(BoxClosedListener listener) {
    listeners_.push_back(std::move(listener));
}

LinkDisplay HandlerLink::Display() const {
    LinkDisplay display;
    {
        std::lock_guard lock(displayMutex_);
        display = display_;
    }
    display.lastReceivedText = serial_.LastReceivedText();
    return display;
}

std::optional<HandlerLink::Report> HandlerLink::AwaitReport(const AwaitRules& rules) {
    serial_.SendHexText(kStatusPollText);
    int limit = rules.firstBytesAttempts;
    int attempts = 0;
    std::optional<Report> report;
    size_t expectedLength = 0;
    // The received text is hex, two characters per byte, so a 12-byte flag frame is complete at 24
    // characters and a count frame at 540.
    while (attempts < limit) {
        if (!serial_.ReadAvailable())
            return std::nullopt;
        const std::string& text = serial_.ExchangeText();
        // The kind is fixed once from the first four characters, and the attempt count then
        // restarts with that kind's limit.
        if (!report && text.size() >= kHeaderTextLength) {
            if (rules.takeFlags && text.starts_with("F123")) {
                report = Report::BoxFlags;
                expectedLength = 2 * kBoxFlagFrameSize;
                limit = kFlagFrameAttempts;
                attempts = 0;
            } else if (rules.takeCounts && text.starts_with("FBCD")) {
                report = Report::BoxCounts;
                expectedLength = 2 * kBoxCountFrameSize;
                limit = kCountFrameAttempts;
                attempts = 0;
            } else if (rules.skipOthers) {
                // Unwanted bytes are discarded and waiting goes on; without skipOthers they end
                // the exchange at once.
                serial_.DiscardReceived();
            } else {
                return std::nullopt;
            }
        }
        // More bytes than the report holds never make it complete: the exchange runs out.
        if (report && text.size() == expectedLength)
            return report;
        Pause();
        ++attempts;
    }
    return std::nullopt;
}

void HandlerLink::HandleFlagReport(bool clearingPoll) {
    const std::optional<std::vector<int>> flagged = DecodeBoxFlagFrame(serial_.Received());
    if (!flagged)
        return;
    // While clearing, every confirmed box that holds anything is closed, silently.
    const FlagOutcome outcome = book_.ApplyFlagReport(
        *flagged, clearingPoll ? std::optional<int>(kClearingCloseThreshold) : std::nullopt);
    if (!clearingPoll) {
        std::lock_guard lock(displayMutex_);
        display_.confirmedCount = static_cast<int>(outcome.confirmed.size());
        display_.confirmedText = outcome.confirmedText;
    }
    CloseBoxes(outcome.closed);
    // Only an automatic poll that closed a box is acknowledged; closes during clearing send
    // nothing.
    if (!clearingPoll && !outcome.closed.empty())
        handshake_.WriteCommand(kAcknowledgeCommand);
}

bool HandlerLink::HandleCountReport() {
    const std::optional<BoxCountReport> report = DecodeBoxCountFrame(serial_.Received());
    return report && book_.ApplyCountReport(*report);
}

void HandlerLink::CloseBoxes(const std::vector<ClosedBox>& closed) {
    if (closed.empty())
        return;
    {
        std::lock_guard lock(displayMutex_);
        // lastClosedCount is the quantity of the last box in this batch; closedBoxes keeps every
        // close.
        display_.lastClosedCount = closed.back().quantity;
        display_.closedBoxes.insert(display_.closedBoxes.end(), closed.begin(), closed.end());
    }
    // Listeners run after the display lock is released, in registration order, once per closed
    // box.
    for (const ClosedBox& box : closed) {
        for (const BoxClosedListener& listener : listeners_)
            listener(box);
    }
}

void HandlerLink::Pause() {
    pauseClock_.SleepMicros(kPollPauseMicros);
}

}  // namespace led
