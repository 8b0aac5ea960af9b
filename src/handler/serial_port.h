#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace led {

// The handler's serial line: 115200 baud, 8 data bits, no parity, 1 stop bit, raw bytes.
// Reads never wait: they return what the driver has queued.
class SerialPort {
  public:
    virtual ~SerialPort() = default;

    // Opens and configures the line and discards both queues. False when it cannot.
    virtual bool Open() = 0;
    // Discards what is queued in both directions.
    virtual void Purge() = 0;
    virtual bool Write(std::span<const uint8_t> bytes) = 0;
    // The bytes queued now, at most maxBytes; empty when none. nullopt when the read fails.
    virtual std::optional<std::vector<uint8_t>> ReadQueued(size_t maxBytes) = 0;
};

}  // namespace led
