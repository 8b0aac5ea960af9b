#include "instruments/sim/simulated_handler.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>

#include "common/clock.h"
#include "handler/frames.h"
#include "handler/port_codes.h"
#include "instruments/sim/virtual_fixture.h"
#include "instruments/smu_library.h"

namespace led {
namespace {

using SteadyTime = std::chrono::steady_clock;

// The longest the loop sleeps without looking at the serial line and the ports.
constexpr std::chrono::milliseconds kLongestWait{5};
constexpr int64_t kIndexSliceMicros = 1000;
// After a count report the handler waits this long (real time) for the station's answer.
constexpr std::chrono::seconds kCountAnswerTimeout{1};
// Before its first LED the handler reports its counts, and with them its full-box count, if the
// station polls within this time.
constexpr std::chrono::milliseconds kFirstReportWait{100};
constexpr int kMaxCount = 0xFFFF;

bool MakeRaw(int fd) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0) {
        return false;
    }
    ::cfmakeraw(&tio);
    return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

void SetNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

void Wake(int pipeEnd) {
    if (pipeEnd >= 0 && ::write(pipeEnd, "w", 1) < 0) {
        // A full pipe wakes the loop all the same.
    }
}

}  // namespace

SimulatedHandler::SimulatedHandler(VirtualFixture& fixture, Clock& clock,
                                   SimulatedHandlerOptions options)
    : fixture_(fixture),
      ports_(fixture.ports()),
      clock_(clock),
      options_(options),
      random_(options.seed) {
    carrier_.fill(kOnCarrier);
    char name[256] = {};
    // Without a pseudo-terminal the path stays empty and the station's open fails as it would.
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) == 0 && MakeRaw(slave_)) {
        slavePath_ = name;
        SetNonBlocking(master_);
        ::fcntl(master_, F_SETFD, FD_CLOEXEC);
        ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    }
    if (::pipe2(wake_, O_NONBLOCK | O_CLOEXEC) != 0) {
        wake_[0] = wake_[1] = -1;
    }
}

SimulatedHandler::~SimulatedHandler() {
    Stop();
    for (const int fd : {master_, slave_, wake_[0], wake_[1]}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void SimulatedHandler::Start() {
    if (thread_.joinable()) {
        return;
    }
    stop_ = false;
    {
        std::lock_guard lock(mutex_);
        phase_ = Phase::ReportingCounts;
        countSent_ = false;
        deadline_ = SteadyTime::now() + kFirstReportWait;
    }
    ports_.SetWriteListener(
        [this](const HandlerPorts::PortWrite& write) { OnPortWrite(write.port, write.value); });
    // The station has read the request: time to lower it.
    ports_.SetInputSeenListener([this](int) { Wake(wake_[1]); });
    thread_ = std::thread([this] { Run(); });
}

void SimulatedHandler::Stop() {
    if (!thread_.joinable()) {
        return;
    }
    ports_.SetWriteListener(nullptr);
    ports_.SetInputSeenListener(nullptr);
    stop_ = true;
    Wake(wake_[1]);
    thread_.join();
    ports_.SetInput(kControlPort, 0);
}

std::vector<HandledLed> SimulatedHandler::Leds() const {
    std::lock_guard lock(mutex_);
    return leds_;
}

bool SimulatedHandler::WaitForLeds(int count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return ledDone_.wait_for(lock, timeout,
                             [&] { return static_cast<int>(leds_.size()) >= count; });
}

std::array<int, kHandlerBoxes> SimulatedHandler::BoxCounts() const {
    std::lock_guard lock(mutex_);
    return boxCounts_;
}

std::vector<EmptiedBox> SimulatedHandler::EmptiedBoxes() const {
    std::lock_guard lock(mutex_);
    return emptied_;
}

int SimulatedHandler::EarlyCodes() const {
    std::lock_guard lock(mutex_);
    return earlyCodes_;
}

bool SimulatedHandler::Clearing() const {
    std::lock_guard lock(mutex_);
    return phase_ == Phase::Clearing;
}

void SimulatedHandler::Run() {
    while (!stop_) {
        int64_t sleepMicros;
        {
            std::lock_guard lock(mutex_);
            ServeSerial();
            sleepMicros = AdvancePhase();
        }
        if (sleepMicros > 0) {
            clock_.SleepMicros(sleepMicros);
        }
        WaitForActivity(sleepMicros > 0);
    }
}

// On the station's thread, within its write: the handler reacts before the station goes on,
// as the machine's logic does, so that a test once begun never finds the request raised again.
// The time is the fixture's at the write.
void SimulatedHandler::OnPortWrite(int port, int value) {
    const int64_t micros = clock_.NowMicros();  // not held up by the handler's own lock
    {
        std::lock_guard lock(mutex_);
        HandleEvent({port, value, micros});
    }
    Wake(wake_[1]);
}

void SimulatedHandler::HandleEvent(const PortEvent& event) {
    if (event.port == kControlPort) {
        const bool requesting = phase_ == Phase::Requesting || phase_ == Phase::AwaitingBegin;
        if (event.value == kIdleByte && requesting) {
            BeginTest(event.micros);
        }
        if (event.value == kTestDoneByte && phase_ == Phase::Testing) {
            FinishLed(event.micros);
        }
        return;
    }
    if (event.port != kCodePort) {
        return;
    }
    if (phase_ == Phase::Testing) {
        codeSeen_ = true;
        codeValue_ = event.value;
        codeMicros_ = event.micros;
    }
    if (event.value == kAcknowledgeCommand) {
        OnAcknowledge();
    }
    // Box codes of bins beyond the handler's boxes can look like commands; no test is cleared.
    if (event.value == kStartClearingCommand && phase_ != Phase::Testing) {
        StartClearing();
    }
    if (event.value == kStopClearingCommand && phase_ == Phase::Clearing) {
        StopClearing();
    }
}

int64_t SimulatedHandler::AdvancePhase() {
    const SteadyTime::time_point now = SteadyTime::now();
    switch (phase_) {
        case Phase::Indexing: {
            const int64_t left = indexUntilMicros_ - clock_.NowMicros();
            if (left > 0) {
                return std::min(left, kIndexSliceMicros);
            }
            FeedLed();
            break;
        }
        case Phase::Requesting:
            if (now >= deadline_ && ports_.InputSeen(kControlPort)) {
                SetRequest(false);
                phase_ = Phase::AwaitingBegin;
                deadline_ = now + options_.beginTimeout;
            }
            break;
        case Phase::AwaitingBegin:
            if (now >= deadline_) {  // the station missed the request: ask again
                SetRequest(true);
                phase_ = Phase::Requesting;
                deadline_ = now + options_.startPulse;
            }
            break;
        case Phase::ReportingCounts:
            if (now >= deadline_) {
                countSent_ = false;
                NextLed();
            }
            break;
        case Phase::Testing:
        case Phase::Idle:
        case Phase::Clearing:
            break;
    }
    return 0;
}

void SimulatedHandler::WaitForActivity(bool slept) {
    std::chrono::nanoseconds wait = kLongestWait;
    if (slept) {
        wait = std::chrono::nanoseconds::zero();
    } else {
        std::lock_guard lock(mutex_);
        // A request the station has not read yet waits for its read, which wakes the loop.
        const bool awaitingRead = phase_ == Phase::Requesting && SteadyTime::now() >= deadline_;
        if (!awaitingRead && (phase_ == Phase::Requesting || phase_ == Phase::AwaitingBegin ||
                              phase_ == Phase::ReportingCounts)) {
            wait = std::clamp<std::chrono::nanoseconds>(deadline_ - SteadyTime::now(),
                                                        std::chrono::nanoseconds::zero(), wait);
        } else if (phase_ == Phase::Indexing) {
            wait = std::chrono::nanoseconds::zero();
        }
    }
    pollfd fds[2] = {{master_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    const timespec timeout{static_cast<time_t>(wait.count() / 1'000'000'000),
                           static_cast<long>(wait.count() % 1'000'000'000)};
    ::ppoll(fds, 2, &timeout, nullptr);
    char drain[64];
    while (wake_[0] >= 0 && ::read(wake_[0], drain, sizeof drain) > 0) {
    }
}

void SimulatedHandler::ServeSerial() {
    if (master_ < 0) {
        return;
    }
    uint8_t bytes[256];
    ssize_t got;
    while ((got = ::read(master_, bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < got; ++i) {
            if (bytes[i] == 0xEF) {
                AnswerStatusRequest();
            }
        }
    }
}

void SimulatedHandler::AnswerStatusRequest() {
    statusRequested_ = true;
    std::vector<uint8_t> frame;
    if (clearingCountDue_) {
        clearingCountDue_ = false;
        frame = CountFrame();
    } else if (phase_ == Phase::ReportingCounts && !countSent_) {
        countSent_ = true;
        frame = CountFrame();
    } else {
        if (phase_ == Phase::ReportingCounts) {  // asked again without acknowledge: not taken
            countSent_ = false;
            NextLed();
        }
        frame = FlagFrame();
    }
    if (::write(master_, frame.data(), frame.size()) < 0) {
        // A station that does not read its line gets no more; it purges before asking again.
    }
}

// The next LED takes the test position; the drop check for the oldest queued LED is shown with
// the request, since the station reads it before the test begins.
void SimulatedHandler::FeedLed() {
    fixture_.PresentNextLed();
    undoDecided_ = false;
    if (static_cast<int>(pending_.size()) == kDropQueueDepth) {
        const double draw = static_cast<double>(random_() >> 11) * 0x1.0p-53;
        undoDecided_ = draw < options_.undoShare;
    }
    ports_.SetInput(kControlPort, kStartRequestBit | (undoDecided_ ? kDropCheckBit : 0));
    phase_ = Phase::Requesting;
    deadline_ = SteadyTime::now() + options_.startPulse;
}

// The station took the request: the carrier moves on, and the drop shown as called back
// does not happen.
void SimulatedHandler::BeginTest(int64_t micros) {
    ports_.SetInput(kControlPort, 0);
    beginMicros_ = micros;
    codeSeen_ = false;
    phase_ = Phase::Testing;
    IndexCarrier();
    if (static_cast<int>(pending_.size()) == kDropQueueDepth) {
        const int oldest = pending_.front();
        pending_.pop_front();
        if (undoDecided_) {
            leds_[oldest].undone = true;
            leds_[oldest].droppedInto = kNoBox;
            std::replace(carrier_.begin(), carrier_.end(), oldest, kOnCarrier);
        }
    }
    undoDecided_ = false;
}

void SimulatedHandler::FinishLed(int64_t micros) {
    HandledLed led;
    led.box = kIdleByte - (codeSeen_ ? codeValue_ : ports_.Output(kCodePort));
    led.codeDelayMicros = (codeSeen_ ? codeMicros_ : micros) - beginMicros_;
    if (led.codeDelayMicros < int64_t{options_.minTestMs} * 1000) {
        ++earlyCodes_;
    }
    const int index = static_cast<int>(leds_.size());
    if (IsHandlerBox(led.box)) {
        carrier_[0] = index;
    } else {
        led.droppedInto = kNoBox;
    }
    leds_.push_back(led);
    pending_.push_back(index);
    ledDone_.notify_all();

    // Without status requests there is no serial link to report on.
    if (statusRequested_ && options_.countReportEvery > 0 &&
        leds_.size() % options_.countReportEvery == 0) {
        phase_ = Phase::ReportingCounts;
        countSent_ = false;
        deadline_ = SteadyTime::now() + kCountAnswerTimeout;
    } else {
        NextLed();
    }
}

void SimulatedHandler::OnAcknowledge() {
    if (lastAnswer_ == Answer::Counts && phase_ == Phase::ReportingCounts && countSent_) {
        pending_.clear();  // the station took the counts and forgot its queued drops
        countSent_ = false;
        NextLed();
        return;
    }
    if (lastAnswer_ != Answer::Flags) {
        return;
    }
    // The station closed the confirmed full boxes: the operator takes them out.
    for (int box = 0; box < kHandlerBoxes; ++box) {
        if (previousFlags_[box] && lastFlags_[box] && boxCounts_[box] >= options_.fullCount) {
            EmptyBox(box);
        }
    }
}

void SimulatedHandler::EmptyBox(int box) {
    emptied_.push_back({box, boxCounts_[box]});
    boxCounts_[box] = 0;
    ++boxFills_[box];
    lastFlags_[box] = false;
}

// The carrier runs out into the boxes at once, so that the count report that opens the clearing
// holds every LED in its box.
void SimulatedHandler::StartClearing() {
    ports_.SetInput(kControlPort, 0);
    undoDecided_ = false;
    for (int claw = 0; claw < kCarrierClaws; ++claw) {
        IndexCarrier();
    }
    pending_.clear();
    clearingCountDue_ = true;
    phase_ = Phase::Clearing;
}

void SimulatedHandler::StopClearing() {
    clearingCountDue_ = false;
    phase_ = Phase::Idle;
    NextLed();
}

void SimulatedHandler::NextLed() {
    if (phase_ == Phase::Clearing) {
        return;
    }
    if (options_.ledLimit > 0 && static_cast<int>(leds_.size()) >= options_.ledLimit) {
        phase_ = Phase::Idle;
        return;
    }
    phase_ = Phase::Indexing;
    indexUntilMicros_ = clock_.NowMicros() + options_.indexMicros;
}

// Every LED moves one claw on (over claw 2) and drops when it reaches its box.
void SimulatedHandler::IndexCarrier() {
    const int last = carrier_.back();
    if (last != kOnCarrier) {
        leds_[last].droppedInto = kNoBox;
    }
    std::move_backward(carrier_.begin(), carrier_.end() - 1, carrier_.end());
    carrier_[0] = kOnCarrier;
    carrier_[3] = carrier_[2];
    carrier_[2] = kOnCarrier;
    for (int claw = 0; claw < kCarrierClaws; ++claw) {
        const int index = carrier_[claw];
        if (index == kOnCarrier || claw != DropPosition(leds_[index].box)) {
            continue;
        }
        ++boxCounts_[leds_[index].box];
        leds_[index].droppedInto = leds_[index].box;
        leds_[index].boxFill = boxFills_[leds_[index].box];
        carrier_[claw] = kOnCarrier;
    }
}

void SimulatedHandler::SetRequest(bool raised) {
    ports_.SetInputBits(kControlPort, kStartRequestBit, raised);
}

std::vector<uint8_t> SimulatedHandler::CountFrame() {
    BoxCountReport report;
    for (int box = 0; box < kHandlerBoxes; ++box) {
        report.counts[box] = std::min(boxCounts_[box], kMaxCount);
    }
    report.fullCount = std::min(options_.fullCount, kMaxCount);
    for (int claw = 0; claw < kCarrierClaws; ++claw) {
        const int index = carrier_[claw];
        report.claws[claw] = index == kOnCarrier ? kNoBox : leds_[index].box;
    }
    lastAnswer_ = Answer::Counts;
    return EncodeBoxCountFrame(report);
}

// Full boxes; while clearing every box holding an LED. While clearing a box flagged in two
// answers running is taken out: the station has closed it.
std::vector<uint8_t> SimulatedHandler::FlagFrame() {
    std::array<bool, kHandlerBoxes> flags{};
    const bool clearing = phase_ == Phase::Clearing;
    for (int box = 0; box < kHandlerBoxes; ++box) {
        flags[box] = clearing ? boxCounts_[box] > 0 : boxCounts_[box] >= options_.fullCount;
    }
    previousFlags_ = lastFlags_;
    lastFlags_ = flags;
    lastAnswer_ = Answer::Flags;
    if (clearing) {
        for (int box = 0; box < kHandlerBoxes; ++box) {
            if (previousFlags_[box] && lastFlags_[box]) {
                EmptyBox(box);
            }
        }
    }
    return EncodeBoxFlagFrame(flags);
}

}  // namespace led
