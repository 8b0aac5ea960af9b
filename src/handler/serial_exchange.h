#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace led {

class Notifier;
class SerialPort;

inline constexpr size_t kReceiveBufferSize = 1024;

// One request and its answer on the handler's serial line: the receive buffer the reports are
// decoded from and the same bytes as hex text. Used by the poll thread only; the last received
// text may be read from any thread.
class SerialExchange {
  public:
    SerialExchange(SerialPort& port, Notifier& notifier);

    // Opens the line; "打开COM失败!" when it cannot.
    bool OpenHandlerPort();
    bool IsOpen() const { return open_; }

    // Starts a new exchange: purges the line, empties the buffer and sends the hex text's bytes.
    bool SendHexText(std::string_view hexText);

    // Appends what the line has queued to the exchange and to its hex text. A read error
    // closes the link, shows "读串口失败!,点击确定关闭程序" and, once that returns, marks the
    // program to shut down; it returns false. Bytes beyond the buffer's 1024 are not stored, but
    // they stay in the text, so an overlong report never looks complete.
    bool ReadAvailable();

    // Drops what this exchange has received so far.
    void DiscardReceived();

    const std::string& ExchangeText() const { return text_; }
    std::span<const uint8_t> Received() const { return received_; }
    std::string LastReceivedText() const;
    bool ReadFailed() const { return readFailed_; }

  private:
    SerialPort& port_;
    Notifier& notifier_;
    std::atomic<bool> open_{false};
    std::atomic<bool> readFailed_{false};
    std::vector<uint8_t> received_;
    std::string text_;
    mutable std::mutex lastMutex_;
    std::string lastReceived_;
};

}  // namespace led
