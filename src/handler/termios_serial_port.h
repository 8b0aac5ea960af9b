#pragma once

#include <string>

#include "handler/serial_port.h"

namespace led {

// A serial device (or the slave side of a pseudo-terminal) driven through termios. The port is
// held exclusively while open.
class TermiosSerialPort final : public SerialPort {
  public:
    explicit TermiosSerialPort(std::string devicePath);
    ~TermiosSerialPort() override;
    TermiosSerialPort(const TermiosSerialPort&) = delete;
    TermiosSerialPort& operator=(const TermiosSerialPort&) = delete;

    bool Open() override;
    void Purge() override;
    bool Write(std::span<const uint8_t> bytes) override;
    std::optional<std::vector<uint8_t>> ReadQueued(size_t maxBytes) override;

  private:
    void Close();

    const std::string devicePath_;
    int fd_ = -1;
};

}  // namespace led
