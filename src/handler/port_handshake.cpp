#include "handler/port_handshake.h"

#include <chrono>

#include "common/clock.h"
#include "instruments/smu_library.h"

namespace led {
namespace {

constexpr int64_t kCommandPauseMicros = 1000;
// How often a waiting worker looks at the running flag when no request comes.
constexpr std::chrono::milliseconds kStopCheckInterval{1};

}  // namespace

PortHandshake::PortHandshake(SmuLibrary& ports, const Clock& testClock, Clock& pauseClock)
    : ports_(ports), testClock_(testClock), pauseClock_(pauseClock) {}

void PortHandshake::StartPollTick() {
    {
        // Read and remember as one step: a request read just before the worker took it must
        // not be remembered after, or the worker would start a test nobody asked for.
        std::lock_guard lock(requestMutex_);
        if (!(ports_.SmuReadPort(kControlPort) & kStartRequestBit))
            return;
        startRequest_ = true;
    }
    requestRaised_.notify_one();
}

bool PortHandshake::TakeStartRequest(const std::atomic<bool>& running) {
    {
        std::unique_lock lock(requestMutex_);
        while (!startRequest_) {
            if (!running)
                return false;
            requestRaised_.wait_for(lock, kStopCheckInterval);
        }
    }
    // The test starts when the handler lowers its request; read without pause until then.
    while (ports_.SmuReadPort(kControlPort) & kStartRequestBit) {
        if (!running)
            return false;
    }
    ForgetStartRequest();
    cycleBusy_ = true;
    return true;
}

void PortHandshake::BeginTest() {
    ports_.SmuWritePort(kControlPort, kIdleByte);
    ports_.SmuWritePort(kCodePort, kIdleByte);
    // Timed from the idle bytes, which is when the handler sees the test begin: a write held
    // up must not shorten the minimum test time the handler gets.
    testStartMicros_ = testClock_.NowMicros();
    // A request the handler raised again before it saw the test begin was this test's.
    ForgetStartRequest();
}

void PortHandshake::DeliverBoxCode(int box, int minTestMs, int sentBinDelayMs) {
    const int64_t elapsedMicros = testClock_.NowMicros() - testStartMicros_;
    const int64_t leftMicros = int64_t{minTestMs} * 1000 - elapsedMicros;
    // The rest to the microsecond: never before the minimum time, and not a rounding later.
    if (leftMicros > 0)
        ports_.SmuDelay(static_cast<int>(leftMicros));
    // The handler takes CodePort when the test-done byte comes: no command may come between.
    std::lock_guard lock(codePortMutex_);
    ports_.SmuWritePort(kCodePort, (kIdleByte - box) & 0xFF);
    if (sentBinDelayMs > 0)
        ports_.SmuDelay(sentBinDelayMs * 1000);
    ports_.SmuWritePort(kControlPort, kTestDoneByte);
}

void PortHandshake::EndCycle() {
    cycleBusy_ = false;
}

void PortHandshake::WriteCommand(int code) {
    std::lock_guard lock(codePortMutex_);
    ports_.SmuWritePort(kCodePort, kIdleByte);
    pauseClock_.SleepMicros(kCommandPauseMicros);
    ports_.SmuWritePort(kCodePort, code);
}

void PortHandshake::ResetStartRequest() {
    ForgetStartRequest();
}

void PortHandshake::ForgetStartRequest() {
    std::lock_guard lock(requestMutex_);
    startRequest_ = false;
}

}  // namespace led
