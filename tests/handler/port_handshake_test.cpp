/*
 * Tests PortHandshake on the two fake ports. BeginTest writes 255 to both ports. DeliverBoxCode
 * writes 255 minus the box number to the code port once the minimum test time has passed, then
 * writes 254 to the control port after the sent-bin delay. A start request is bit 0 of the control
 * input: a poll notices it, and TakeStartRequest takes it when it falls, waiting only while
 * running stays true. The threaded cases check that a request neither outlives the cycle that took
 * it nor starts a second one, and that commands are kept in order.
 */
#include "handler/port_handshake.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "fake_ports.h"

namespace led {
namespace {

using test::PortWrite;
using ::testing::ElementsAre;

constexpr int64_t kMs = 1000;

class PortHandshakeTest : public ::testing::Test {
  protected:
    VirtualClock clock_;
    VirtualClock pauses_;
    test::FakePorts ports_{clock_};
    // Writes are stamped on clock_, while the pauses go to pauses_. This is why WriteCommand's 1
    // ms shows only on pauses_.
    PortHandshake handshake_{ports_, clock_, pauses_};
};

// Box 5 goes out as 255 - 5 = 250 at 50 ms. Test done, 254, follows at 50 + 30 = 80 ms.
TEST_F(PortHandshakeTest, TheBinGoesOutComplementedThenTestDoneAfterTheSentBinDelay) {
    handshake_.BeginTest();
    clock_.Advance(50 * kMs);
    handshake_.DeliverBoxCode(5, /*minTestMs=*/0, /*sentBinDelayMs=*/30);
    EXPECT_THAT(
        ports_.Writes(),
        ElementsAre(PortWrite{kControlPort, 255, 0}, PortWrite{kCodePort, 255, 0},
                    PortWrite{kCodePort, 250, 50 * kMs}, PortWrite{kControlPort, 254, 80 * kMs}));
}

struct MinTimeCase {
    int64_t testMicros;
    int64_t codeAtMicros;  // since BeginTest
};

// The code goes out at whichever is later, the test time or 200 ms. A 120 ms test waits 80 ms, and
// a 250 ms test sends at once. Box 12 is sent as 243.
TEST_F(PortHandshakeTest, TheCodeIsHeldBackUntilTheMinimumTestTime) {
    const MinTimeCase cases[] = {
        {120 * kMs, 200 * kMs},  // 80 ms after the test ends
        {250 * kMs, 250 * kMs},  // a longer test: at once
        {200 * kMs, 200 * kMs},
        {120 * kMs + 400, 200 * kMs},  // to the microsecond: neither early nor late
    };
    for (const MinTimeCase& c : cases) {
        // The clock keeps running across cases, so times are taken relative to each case's start.
        ports_.ClearWrites();
        handshake_.BeginTest();
        const int64_t start = clock_.NowMicros();
        clock_.Advance(c.testMicros);
        handshake_.DeliverBoxCode(12, /*minTestMs=*/200, /*sentBinDelayMs=*/0);
        const std::vector<PortWrite> writes = ports_.Writes();
        ASSERT_EQ(writes.size(), 4u);
        EXPECT_EQ(writes[2], (PortWrite{kCodePort, 243, start + c.codeAtMicros})) << c.testMicros;
    }
}

// 0x81 still has bit 0 set, so TakeStartRequest reads 0x01, 0x81, 0x01 and 0x00 before the fall.
// Those 4 reads plus the poll's 1 make 5.
TEST_F(PortHandshakeTest, TheTestStartsOnTheFallingEdgeOfTheRequest) {
    std::atomic<bool> running{true};
    ports_.SetControlInput(0x01);
    handshake_.StartPollTick();
    ports_.ScriptControlInput({0x01, 0x81, 0x01, 0x00});
    EXPECT_TRUE(handshake_.TakeStartRequest(running));
    EXPECT_EQ(ports_.ControlReads(), 5);  // the poll's read, then until bit 0 fell
    EXPECT_TRUE(handshake_.CycleBusy());
    handshake_.EndCycle();
    EXPECT_FALSE(handshake_.CycleBusy());
}

TEST_F(PortHandshakeTest, AStoppedRunEndsTheWaitPromptly) {
    struct Case {
        const char* what;
        bool requestRaised;
    };
    // Bit 7 alone (a drop check) is no start request.
    for (const Case c : {Case{"no request", false}, Case{"request never falls", true}}) {
        ports_.SetControlInput(c.requestRaised ? 0x01 : 0x80);
        // This drops any request state left over from the previous case.
        handshake_.ResetStartRequest();
        handshake_.StartPollTick();
        std::atomic<bool> running{true};
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            running = false;
        });
        const auto begin = std::chrono::steady_clock::now();
        EXPECT_FALSE(handshake_.TakeStartRequest(running)) << c.what;
        EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1)) << c.what;
        stopper.join();
        EXPECT_FALSE(handshake_.CycleBusy()) << c.what;
    }
}

// The worker is already waiting. The first poll sees nothing, the second sees the raise, and the
// script's final 0 is the falling edge the worker takes.
TEST_F(PortHandshakeTest, ARequestRaisedByAnotherThreadWakesTheWorker) {
    std::atomic<bool> running{true};
    std::atomic<bool> taken{false};
    std::thread worker([&] { taken = handshake_.TakeStartRequest(running); });
    ports_.SetControlInput(0x00);
    handshake_.StartPollTick();  // nothing raised yet
    ports_.ScriptControlInput({0x01, 0x01, 0x00});
    handshake_.StartPollTick();
    worker.join();
    EXPECT_TRUE(taken);
}

// True when TakeStartRequest finds a request left over: it should wait until stopped instead.
bool TakesALeftOverRequest(PortHandshake& handshake) {
    std::atomic<bool> running{true};
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        running = false;
    });
    const bool taken = handshake.TakeStartRequest(running);
    stopper.join();
    return taken;
}

// The poll thread is held inside its read right after it reads the raised request. Meanwhile the
// input drops and the worker takes the request. Once released, the stale poll must not leave a
// request for the next cycle.
TEST_F(PortHandshakeTest, ARequestReadJustBeforeTheWorkerTookItDoesNotOutliveIt) {
    ports_.SetControlInput(0x01);
    handshake_.StartPollTick();
    // The next poll reads the raised request and is held before it remembers it.
    std::mutex mutex;
    std::condition_variable changed;
    bool pollHasRead = false;
    bool pollReleased = false;
    std::thread::id pollThread;
    ports_.onControlRead = [&] {
        std::unique_lock lock(mutex);
        // Only the poll thread blocks here; the worker's reads pass straight through.
        if (std::this_thread::get_id() != pollThread)
            return;
        pollHasRead = true;
        changed.notify_all();
        changed.wait(lock, [&] { return pollReleased; });
    };
    std::thread poll;
    {
        // The hook locks the same mutex, so it cannot compare thread ids before pollThread is set.
        std::unique_lock lock(mutex);
        poll = std::thread([&] { handshake_.StartPollTick(); });
        pollThread = poll.get_id();
    }
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return pollHasRead; });
    }
    // Meanwhile the handler lowers the request and the worker takes it.
    ports_.SetControlInput(0x00);
    std::atomic<bool> running{true};
    std::atomic<bool> taken{false};
    std::thread worker([&] { taken = handshake_.TakeStartRequest(running); });
    // This gives the worker time to take the request while the poll is still held.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
        std::lock_guard lock(mutex);
        pollReleased = true;
    }
    changed.notify_all();
    poll.join();
    worker.join();
    EXPECT_TRUE(taken);
    handshake_.EndCycle();
    ports_.onControlRead = nullptr;
    EXPECT_FALSE(TakesALeftOverRequest(handshake_));
}

// The handler raises the request again before BeginTest. That request belongs to the test now
// starting, so no further request is left pending.
TEST_F(PortHandshakeTest, ARequestRaisedAgainBeforeTheTestBeganBelongsToThatTest) {
    std::atomic<bool> running{true};
    ports_.ScriptControlInput({0x01, 0x00});
    handshake_.StartPollTick();
    ASSERT_TRUE(handshake_.TakeStartRequest(running));
    // The handler gave up waiting and asked again; then it saw the test begin.
    ports_.SetControlInput(0x01);
    handshake_.StartPollTick();
    ports_.SetControlInput(0x00);
    handshake_.BeginTest();
    handshake_.DeliverBoxCode(3, 0, 0);
    handshake_.EndCycle();
    EXPECT_FALSE(TakesALeftOverRequest(handshake_));
}

// The first SmuDelay, the sent-bin delay, starts a thread that writes a command, then sleeps 20
// ms. The command's 255, 174 still lands after test done (254 at 10 ms), never between the code
// and test done.
TEST_F(PortHandshakeTest, ACommandNeverLandsBetweenTheBoxCodeAndTestDone) {
    std::thread poll;
    ports_.onDelay = [&] {
        if (poll.joinable())
            return;
        poll = std::thread([&] { handshake_.WriteCommand(174); });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    };
    handshake_.BeginTest();
    handshake_.DeliverBoxCode(5, /*minTestMs=*/0, /*sentBinDelayMs=*/10);
    poll.join();
    EXPECT_EQ(ports_.WrittenTo(kCodePort), (std::vector<int>{255, 250, 255, 174}));
    EXPECT_EQ(ports_.WrittenTo(kControlPort), (std::vector<int>{255, 254}));
    const std::vector<PortWrite> writes = ports_.Writes();
    EXPECT_EQ(writes[3], (PortWrite{kControlPort, 254, 10 * kMs}));  // before the command
}

// WriteCommand writes the idle byte 255, pauses 1 ms on the pause clock, then writes the command.
TEST_F(PortHandshakeTest, ACommandFollowsAnIdleByteAfterOneMillisecond) {
    handshake_.WriteCommand(174);
    EXPECT_EQ(ports_.WrittenTo(kCodePort), (std::vector<int>{255, 174}));
    EXPECT_EQ(pauses_.NowMicros(), 1000);
}

}  // namespace
}  // namespace led
