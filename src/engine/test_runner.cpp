/*
 * Runs tests one command at a time, either on the caller's thread or on a worker thread. Each
 * command holds commandMutex_ and first passes TakeCommand, which refuses while a run is going and
 * joins a worker that has already ended. The worker repeats a step until that step returns false,
 * the count is reached or Stop clears running_. It then calls the end hook, clears active_ and
 * tells the listener. The continuous steps pause between LEDs, and the automatic steps follow the
 * handler's handshake.
 */
#include "engine/test_runner.h"

#include <optional>

#include "engine/tracked_boxes.h"
#include "handler/handler_link.h"

namespace led {

TestRunner::TestRunner(TestCycle& cycle, SmuLibrary& smu, PartFeeder* feeder,
                       TestListener& listener)
    : cycle_(cycle), smu_(smu), feeder_(feeder), listener_(listener) {}

TestRunner::~TestRunner() {
    // Stopping and joining here keeps the worker from outliving the cycle and the listener it
    // uses.
    Stop();
    Wait();
}

// Runs entirely under the mutex on the caller's thread, so other commands block until the LED is
// reported.
bool TestRunner::RunSingle() {
    std::lock_guard lock(commandMutex_);
    if (!TakeCommand())
        return false;
    active_.store(true, std::memory_order_release);
    cycle_.BeginRun();
    TestAndReport();
    listener_.OnRunFinished();
    active_.store(false, std::memory_order_release);
    return true;
}

bool TestRunner::StartContinuous(int count) {
    return StartWorker(count, {}, ContinuousSteps());
}

bool TestRunner::StartRetest(int count) {
    // The clear runs only once the command is accepted, because StartWorker calls it after
    // TakeCommand.
    const auto clear = [this] {
        cycle_.ClearTestData();
        return true;
    };
    return StartWorker(count, clear, ContinuousSteps());
}

bool TestRunner::StartAutomatic(HandlerLink& link, bool boxTracking, int count) {
    // The link is captured by reference and must outlive the run. If BeginAutomaticRun fails,
    // nothing starts and EndAutomaticRun is not called.
    return StartWorker(
        count, [&link] { return link.BeginAutomaticRun(); }, AutomaticSteps(link, boxTracking),
        [&link] { link.EndAutomaticRun(); });
}

void TestRunner::Stop() {
    running_.store(false, std::memory_order_release);
}

void TestRunner::Wait() {
    std::lock_guard lock(commandMutex_);
    if (worker_.joinable())
        worker_.join();
}

bool TestRunner::ClearTestData() {
    std::lock_guard lock(commandMutex_);
    if (!TakeCommand())
        return false;
    cycle_.ClearTestData();
    return true;
}

bool TestRunner::StoreDark(ChipDarks& darks) {
    std::lock_guard lock(commandMutex_);
    if (!TakeCommand())
        return false;
    cycle_.StoreDark(darks);
    return true;
}

bool TestRunner::StartWorker(int count, const std::function<bool()>& begin, WorkerStep step,
                             std::function<void()> end) {
    std::lock_guard lock(commandMutex_);
    if (!TakeCommand())
        return false;
    // A failed begin leaves the flags untouched and BeginRun uncalled.
    if (begin && !begin())
        return false;
    cycle_.BeginRun();
    // Both flags are set before the thread exists, so the run counts as active as soon as this
    // returns true.
    active_.store(true, std::memory_order_release);
    running_.store(true, std::memory_order_release);
    worker_ = std::thread([this, count, step = std::move(step), end = std::move(end)] {
        WorkerLoop(count, step, end);
    });
    return true;
}

void TestRunner::WorkerLoop(int count, const WorkerStep& step, const std::function<void()>& end) {
    // A count of 0 or less means no limit. With count 3, the third step makes tested 3 and ends
    // the loop.
    for (int tested = 0; running_.load(std::memory_order_acquire);) {
        if (!step())
            break;
        if (count > 0 && ++tested >= count)
            break;
    }
    running_.store(false, std::memory_order_release);
    if (end)
        end();
    // Idle from here on, so that a command sent on hearing of the end is not refused; a new run
    // waits for this thread to end before it starts.
    active_.store(false, std::memory_order_release);
    listener_.OnRunFinished();
}

bool TestRunner::TakeCommand() {
    if (Running())
        return false;
    if (worker_.joinable())
        worker_.join();  // a worker that has ended (or is telling so) but was not waited for
    return true;
}

TestRunner::WorkerStep TestRunner::ContinuousSteps() {
    // The first LED is tested at once, and each later one only after the pause. running_ is
    // checked again after the pause so that a Stop sent during it tests no further LED.
    return [this, first = true]() mutable {
        if (!first) {
            smu_.SmuDelay(kContinuousPauseMicros);
            if (!running_.load(std::memory_order_acquire))
                return false;
        }
        first = false;
        TestAndReport();
        return true;
    };
}

TestRunner::WorkerStep TestRunner::AutomaticSteps(HandlerLink& link, bool boxTracking) {
    // One box assignment is made per run and shared by every step. It is tracked boxes over the
    // book in box-tracking mode, otherwise the box is simply the bin.
    std::shared_ptr<BoxAssignment> boxes;
    if (boxTracking) {
        boxes = std::make_shared<TrackedBoxes>(link.Book(), cycle_.Settings().MachineType);
    } else {
        boxes = std::make_shared<BoxIsBin>();
    }
    return [this, &link, boxTracking, boxes] {
        PortHandshake& handshake = link.Handshake();
        // When no start request is taken, the step returns false and the worker loop ends.
        if (!handshake.TakeStartRequest(running_))
            return false;
        std::optional<DropEntry> undone;
        if (boxTracking) {
            // The carrier moves before the test. A drop it returns is an earlier LED, which is
            // taken out of the counters and attached to this LED's report.
            undone = link.Book().AdvanceCarrier(smu_);
            if (undone)
                cycle_.TakeBack(*undone);
        }
        handshake.BeginTest();
        std::shared_ptr<LedReport> led = cycle_.MeasureAndJudge(*boxes);
        const SystemSettings& settings = cycle_.Settings();
        // The box code goes to the handler before Record, so counting and reporting come after the
        // handler has its box.
        handshake.DeliverBoxCode(led->box, settings.Mintesttime, settings.SentBinDelay);
        if (boxTracking)
            link.Book().RecordDrop({led->judgedBin, led->box, led->good});
        led->undoneDrop = undone;
        listener_.OnLedTested(cycle_.Record(std::move(led)));
        handshake.EndCycle();
        return true;
    };
}

void TestRunner::TestAndReport() {
    // A feeder is optional. Single and continuous tests always use boxIsBin_ for the box.
    if (feeder_ != nullptr)
        feeder_->PresentNextLed();
    listener_.OnLedTested(cycle_.TestLed(boxIsBin_));
}

}  // namespace led
