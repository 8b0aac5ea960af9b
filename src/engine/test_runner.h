#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/box_assignment.h"
#include "engine/chip_darks.h"
#include "engine/test_cycle.h"
#include "engine/test_listener.h"
#include "instruments/part_feeder.h"
#include "instruments/smu_library.h"

namespace led {

class HandlerLink;

// The pause of the continuous test between two LEDs, µs.
inline constexpr int kContinuousPauseMicros = 200000;

// The test commands: a single test on the caller's thread; continuous test, retest and automatic
// test on a worker thread that tests LED after LED while the running flag is set. Stopping
// clears the flag: the LED in hand is finished and reported, then the worker ends. Commands that
// start a run, clear the data or store the dark are refused (false) while a run is active.
// Before each manual or continuous test the feeder, when there is one, presents the next LED;
// in the automatic test the handler brings the LEDs.
class TestRunner {
  public:
    TestRunner(TestCycle& cycle, SmuLibrary& smu, PartFeeder* feeder, TestListener& listener);
    ~TestRunner();  // stops a run and waits for its worker
    TestRunner(const TestRunner&) = delete;
    TestRunner& operator=(const TestRunner&) = delete;

    // "单步测试": one LED, reported before this returns.
    bool RunSingle();
    // "连续测试": starts the worker. count > 0 ends the run by itself after that many LEDs.
    bool StartContinuous(int count = 0);
    // "重新测试": clears the test data, then starts the continuous worker.
    bool StartRetest(int count = 0);
    // "自动测试": one LED per start request of the handler, its box code handed back through the
    // link's handshake; with box tracking the boxes come from the link's bookkeeping, which
    // follows every LED on the carrier and takes back a drop the handler calls back. Refused
    // while the handler's boxes are being cleared ("请先停止手动清料!"). The caller runs the
    // link's start and status polls during the run.
    bool StartAutomatic(HandlerLink& link, bool boxTracking, int count = 0);
    // "停止测试": returns at once; the worker ends after the LED in hand.
    void Stop();
    // Returns when the worker has ended (at once without one). Not from the listener.
    void Wait();
    // A run is active: a single test, or a worker still testing (it is idle before it tells the
    // listener that the run has finished).
    bool Running() const { return active_.load(std::memory_order_acquire); }

    // "清空测试数据".
    bool ClearTestData();
    // "扣除背景光".
    bool StoreDark(ChipDarks& darks);

  private:
    // Tests the next LED; false ends the run.
    using WorkerStep = std::function<bool()>;

    // With the command mutex held: false while a run is active; otherwise an ended worker is
    // joined and the command may go on.
    bool TakeCommand();
    // begin runs before the worker starts and may refuse the run; end runs on the worker when
    // the run is over, before the listener hears of it.
    bool StartWorker(int count, const std::function<bool()>& begin, WorkerStep step,
                     std::function<void()> end = {});
    void WorkerLoop(int count, const WorkerStep& step, const std::function<void()>& end);
    // The continuous worker's steps: the pause (after the first LED), then the next LED.
    WorkerStep ContinuousSteps();
    // The automatic worker's steps for one request of the handler.
    WorkerStep AutomaticSteps(HandlerLink& link, bool boxTracking);
    void TestAndReport();

    TestCycle& cycle_;
    SmuLibrary& smu_;
    PartFeeder* feeder_;
    TestListener& listener_;
    BoxIsBin boxIsBin_;
    std::mutex commandMutex_;           // one command at a time
    std::atomic<bool> running_{false};  // the running flag: the worker loops while it is set
    std::atomic<bool> active_{false};
    std::thread worker_;
};

}  // namespace led
