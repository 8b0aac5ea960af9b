/*
 * Runs a request and collects its answer on the handler's serial line, reporting open and read
 * failures to the operator through the notifier. SendHexText() starts an exchange, and repeated
 * ReadAvailable() calls grow both the byte buffer and its hex text until the caller decides the
 * answer is complete.
 */
#include "handler/serial_exchange.h"

#include <algorithm>
#include <optional>

#include "common/notifier.h"
#include "handler/hex_text.h"
#include "handler/serial_port.h"

namespace led {

SerialExchange::SerialExchange(SerialPort& port, Notifier& notifier)
    : port_(port), notifier_(notifier) {
    received_.reserve(kReceiveBufferSize);
}

bool SerialExchange::OpenHandlerPort() {
    open_ = port_.Open();
    if (!open_)
        notifier_.Inform("打开COM失败!");
    return open_;
}

bool SerialExchange::SendHexText(std::string_view hexText) {
    if (!open_)
        return false;
    // Stale bytes on the line and in the buffer are dropped first, so everything read afterwards
    // belongs to this request.
    port_.Purge();
    DiscardReceived();
    return port_.Write(HexTextToBytes(hexText));
}

bool SerialExchange::ReadAvailable() {
    if (!open_)
        return false;
    const std::optional<std::vector<uint8_t>> bytes = port_.ReadQueued(kReceiveBufferSize);
    if (!bytes) {
        // Cleared before the message so that later sends and reads return false at once.
        open_ = false;
        notifier_.Inform("读串口失败!,点击确定关闭程序");
        // Only once the operator has confirmed: whoever shuts the program down on it waits
        // for the message.
        readFailed_ = true;
        return false;
    }
    if (bytes->empty())
        return true;
    // Example: with 1000 bytes stored and 100 arriving, 24 are stored, while all 100 go into the
    // text.
    const size_t room = kReceiveBufferSize - received_.size();
    received_.insert(received_.end(), bytes->begin(),
                     bytes->begin() + static_cast<std::ptrdiff_t>(std::min(room, bytes->size())));
    text_ += BytesToHexText(*bytes);
    std::lock_guard lock(lastMutex_);
    // Copied under the mutex for readers on other threads; it holds the whole exchange so far.
    lastReceived_ = text_;
    return true;
}

void SerialExchange::DiscardReceived() {
    received_.clear();
    text_.clear();
}

std::string SerialExchange::LastReceivedText() const {
    std::lock_guard lock(lastMutex_);
    return lastReceived_;
}

}  // namespace led
