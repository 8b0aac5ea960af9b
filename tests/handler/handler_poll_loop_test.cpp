// The poll thread: it polls only while the link runs an automatic test or clears, runs the jobs
// handed to it on its own thread, and keeps the clearing poll's period.
#include "handler/handler_poll_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "common/clock.h"
#include "common/notifier.h"
#include "fake_ports.h"
#include "handler/frames.h"
#include "handler/handler_link.h"
#include "scripted_serial_port.h"

namespace led {
namespace {

using namespace std::chrono_literals;
using std::chrono::steady_clock;

template <typename Condition>
bool WaitFor(Condition condition) {
    const auto deadline = steady_clock::now() + 10s;
    while (!condition()) {
        if (steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

std::vector<uint8_t> EmptyCountFrame() {
    BoxCountReport report;
    report.fullCount = kStartFullCount;
    report.claws.fill(kNoBox);
    return EncodeBoxCountFrame(report);
}

// A link on a scripted line whose reads are counted on the poll thread. The script is armed
// before the loop starts: only the poll thread touches the line afterwards.
class PollLoopTest : public ::testing::Test {
  protected:
    PollLoopTest() {
        serial_.onRead = [this] {
            ++reads_;
            readThread_ = std::this_thread::get_id();
        };
    }
    void SetUp() override { ASSERT_TRUE(link_.OpenHandlerPort()); }

    // The reads stop growing: the loop has gone to sleep.
    bool Settled() {
        for (int tries = 0; tries < 100; ++tries) {
            const int before = reads_;
            std::this_thread::sleep_for(30ms);
            if (reads_ == before)
                return true;
        }
        return false;
    }

    RecordingNotifier notifier_;
    VirtualClock clock_;
    test::FakePorts ports_{clock_};
    test::ScriptedSerialPort serial_;
    BoxBook book_{"Bin.binmap", notifier_};
    HandlerLink link_{ports_, serial_, book_, clock_, clock_, notifier_};
    std::atomic<int> reads_{0};
    std::atomic<std::thread::id> readThread_{};
    HandlerPollLoop loop_{link_};
};

TEST_F(PollLoopTest, ThePollsRunOnlyDuringAnAutomaticRun) {
    loop_.Start();
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(reads_, 0);

    ASSERT_TRUE(link_.BeginAutomaticRun());
    loop_.Wake();
    ASSERT_TRUE(WaitFor([&] { return reads_ > 0; }));
    EXPECT_NE(readThread_.load(), std::this_thread::get_id());

    link_.EndAutomaticRun();
    EXPECT_TRUE(Settled());
    loop_.Stop();
}

TEST_F(PollLoopTest, JobsRunOnThePollThreadAndTheClearingPollKeepsItsPeriod) {
    serial_.AnswerNextWrite({EmptyCountFrame()});
    for (int poll = 0; poll < 10; ++poll)
        serial_.AnswerNextWrite({EncodeBoxFlagFrame({})});
    loop_.Start();

    std::promise<std::thread::id> jobThread;
    std::promise<bool> started;
    loop_.Post([&] { jobThread.set_value(std::this_thread::get_id()); });
    loop_.Post([&] { started.set_value(link_.StartClearing()); });
    const steady_clock::time_point posted = steady_clock::now();
    EXPECT_NE(jobThread.get_future().get(), std::this_thread::get_id());
    ASSERT_TRUE(started.get_future().get());
    EXPECT_EQ(reads_, 1);  // the count report came whole

    // Two clearing polls, one read each: not sooner than two periods.
    ASSERT_TRUE(WaitFor([&] { return reads_ >= 3; }));
    EXPECT_GE(steady_clock::now() - posted, 2 * HandlerPollLoop::kClearingPeriod);

    loop_.Post([&] { link_.StopClearing(); });
    ASSERT_TRUE(WaitFor([&] { return !link_.Clearing(); }));
    EXPECT_TRUE(Settled());
    loop_.Stop();
    EXPECT_EQ(ports_.WrittenTo(kCodePort), (std::vector<int>{255, 165, 255, 164}));
}

}  // namespace
}  // namespace led
