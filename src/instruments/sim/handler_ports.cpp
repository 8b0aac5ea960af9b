/*
 * Simulates two 8-bit handler ports shared by the station and a handler thread. One mutex guards
 * inputs, outputs, seen flags, the write counter and the recent writes. Listeners are copied under
 * the lock and called after it is released, so they may call back into the ports. Each write gets
 * the next sequence number and wakes WaitForWrite.
 */
#include "instruments/sim/handler_ports.h"

#include "instruments/smu_library.h"

namespace led {
namespace {

constexpr int kIdleInput = 0x00;
constexpr int kIdleOutput = 0xFF;
constexpr int kOpenBus = 0xFF;

// 0 for ControlPort, 1 for CodePort, -1 for any other address.
int IndexOf(int port) {
    if (port == kControlPort) {
        return 0;
    }
    if (port == kCodePort) {
        return 1;
    }
    return -1;
}

}  // namespace

HandlerPorts::HandlerPorts() : input_{kIdleInput, kIdleInput}, output_{kIdleOutput, kIdleOutput} {}

int HandlerPorts::Read(int port) const {
    const int index = IndexOf(port);
    if (index < 0) {
        return kOpenBus;
    }
    int value;
    InputSeenListener listener;
    {
        std::lock_guard lock(mutex_);
        value = input_[index];
        // Only the first read after an input changes reports it, so the seen listener fires once
        // per setting.
        if (!inputSeen_[index]) {
            inputSeen_[index] = true;
            listener = seenListener_;
        }
    }
    if (listener) {
        listener(port);
    }
    return value;
}

void HandlerPorts::Write(int port, int value) {
    const int index = IndexOf(port);
    if (index < 0) {
        return;
    }
    PortWrite write;
    WriteListener listener;
    {
        std::lock_guard lock(mutex_);
        output_[index] = value & 0xFF;
        // Values are masked to 8 bits before they are stored and recorded; for example, writing
        // 0x1A5 stores 0xA5.
        write = {++sequence_, port, value & 0xFF};
        recent_.push_back(write);
        // The deque is capped at kKeptWrites; the oldest write falls off the front.
        if (recent_.size() > kKeptWrites) {
            recent_.pop_front();
        }
        listener = listener_;
    }
    // Waiters are woken only after the lock is released, so they do not wake into a held mutex.
    written_.notify_all();
    if (listener) {
        listener(write);
    }
}

void HandlerPorts::SetInput(int port, int value) {
    const int index = IndexOf(port);
    if (index < 0) {
        return;
    }
    std::lock_guard lock(mutex_);
    input_[index] = value & 0xFF;
    // Clearing the flag re-arms both InputSeen and the seen listener for the new value.
    inputSeen_[index] = false;
}

void HandlerPorts::SetInputBits(int port, int mask, bool high) {
    const int index = IndexOf(port);
    if (index < 0) {
        return;
    }
    std::lock_guard lock(mutex_);
    input_[index] = (high ? input_[index] | mask : input_[index] & ~mask) & 0xFF;
    inputSeen_[index] = false;
}

int HandlerPorts::Output(int port) const {
    const int index = IndexOf(port);
    if (index < 0) {
        return kOpenBus;
    }
    std::lock_guard lock(mutex_);
    return output_[index];
}

uint64_t HandlerPorts::WriteCount() const {
    std::lock_guard lock(mutex_);
    return sequence_;
}

std::optional<HandlerPorts::PortWrite> HandlerPorts::WaitForWrite(
    uint64_t after, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The predicate absorbs spurious wake-ups; a timeout with no newer write yields nullopt.
    if (!written_.wait_for(lock, timeout, [&] { return sequence_ > after; })) {
        return std::nullopt;
    }
    for (const PortWrite& write : recent_) {
        if (write.sequence > after) {
            return write;
        }
    }
    return std::nullopt;
}

void HandlerPorts::SetWriteListener(WriteListener listener) {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
}

bool HandlerPorts::InputSeen(int port) const {
    const int index = IndexOf(port);
    if (index < 0) {
        return false;
    }
    std::lock_guard lock(mutex_);
    return inputSeen_[index];
}

void HandlerPorts::SetInputSeenListener(InputSeenListener listener) {
    std::lock_guard lock(mutex_);
    seenListener_ = std::move(listener);
}

}  // namespace led
