#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

namespace led {

// The two 8-bit handler ports behind the unit (ControlPort 0x250, CodePort 0x251), each an input
// byte driven by the handler and an output byte written by the station. At power-up the inputs
// are 0x00 (no start request, no drop check) and the outputs 0xFF (idle). Another address reads
// 0xFF and ignores writes, like an empty bus.
class HandlerPorts {
  public:
    struct PortWrite {
        uint64_t sequence = 0;  // 1 for the first write
        int port = 0;
        int value = 0;
    };
    using WriteListener = std::function<void(const PortWrite&)>;
    using InputSeenListener = std::function<void(int port)>;

    HandlerPorts();

    // The station's side (SmuReadPort, SmuWritePort).
    int Read(int port) const;
    void Write(int port, int value);

    // The handler's side.
    void SetInput(int port, int value);
    void SetInputBits(int port, int mask, bool high);
    int Output(int port) const;
    uint64_t WriteCount() const;
    // The first write with a sequence above `after`, waiting up to `timeout` for it to come.
    // Only the most recent writes are kept; an older one is skipped.
    std::optional<PortWrite> WaitForWrite(uint64_t after, std::chrono::milliseconds timeout);
    // Called on the writing thread after each write, outside the ports' lock, so that it may
    // set inputs at once.
    void SetWriteListener(WriteListener listener);
    // Whether the station has read the port since the handler last set its input: a handler
    // need not hold a signal longer than it takes the station to see it.
    bool InputSeen(int port) const;
    // Called on the reading thread, outside the ports' lock, at the first read after each
    // setting of an input.
    void SetInputSeenListener(InputSeenListener listener);

  private:
    static constexpr std::size_t kKeptWrites = 256;

    mutable std::mutex mutex_;
    std::condition_variable written_;
    int input_[2];
    mutable bool inputSeen_[2] = {false, false};
    int output_[2];
    uint64_t sequence_ = 0;
    std::deque<PortWrite> recent_;
    WriteListener listener_;
    InputSeenListener seenListener_;
};

}  // namespace led
