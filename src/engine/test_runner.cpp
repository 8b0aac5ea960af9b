#include "engine/test_runner.h"

namespace led {

TestRunner::TestRunner(TestCycle& cycle, SmuLibrary& smu, PartFeeder* feeder,
                       TestListener& listener)
    : cycle_(cycle), smu_(smu), feeder_(feeder), listener_(listener) {}

TestRunner::~TestRunner() {
    Stop();
    Wait();
}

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
    return StartWorker(count, false, ContinuousSteps());
}

bool TestRunner::StartRetest(int count) {
    return StartWorker(count, true, ContinuousSteps());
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

bool TestRunner::StartWorker(int count, bool clear_first, WorkerStep step) {
    std::lock_guard lock(commandMutex_);
    if (!TakeCommand())
        return false;
    if (clear_first)
        cycle_.ClearTestData();
    cycle_.BeginRun();
    active_.store(true, std::memory_order_release);
    running_.store(true, std::memory_order_release);
    worker_ = std::thread([this, count, step = std::move(step)] { WorkerLoop(count, step); });
    return true;
}

void TestRunner::WorkerLoop(int count, const WorkerStep& step) {
    for (int tested = 0; running_.load(std::memory_order_acquire);) {
        if (!step())
            break;
        if (count > 0 && ++tested >= count)
            break;
    }
    running_.store(false, std::memory_order_release);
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

void TestRunner::TestAndReport() {
    if (feeder_ != nullptr)
        feeder_->PresentNextLed();
    listener_.OnLedTested(cycle_.TestLed(boxIsBin_));
}

}  // namespace led
