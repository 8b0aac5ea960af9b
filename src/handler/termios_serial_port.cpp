/*
 * Drives a serial device through POSIX termios as a raw 115200-baud, 8N1 line without flow
 * control. Open() takes the device exclusively, configures it and flushes both queues. Writes loop
 * over partial writes and wait for writability within a deadline that grows with the length. Reads
 * ask the driver how many bytes are queued and take at most that many, so they never block.
 */
#include "handler/termios_serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace led {
namespace {

// A write may take 100 ms per byte plus 500 ms before it counts as failed.
std::chrono::milliseconds WriteTimeout(size_t bytes) {
    // Example: 4 bytes give 500 + 400 = 900 ms.
    return std::chrono::milliseconds(500 + 100 * static_cast<int64_t>(bytes));
}

bool ConfigureLine(int fd) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return false;
    ::cfmakeraw(&tio);
    // Size, parity, two-stop-bit and hardware flow-control bits are cleared, then 8 data bits set;
    // CLOCAL ignores modem lines and CREAD enables the receiver.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    // Software flow control is off, so every byte value passes as data.
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    // With both zero and the descriptor non-blocking, a read returns whatever is queued, possibly
    // nothing.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (::cfsetispeed(&tio, B115200) != 0 || ::cfsetospeed(&tio, B115200) != 0)
        return false;
    return ::tcsetattr(fd, TCSANOW, &tio) == 0;
}

}  // namespace

TermiosSerialPort::TermiosSerialPort(std::string devicePath) : devicePath_(std::move(devicePath)) {}

TermiosSerialPort::~TermiosSerialPort() {
    Close();
}

bool TermiosSerialPort::Open() {
    // A descriptor left from an earlier Open() is closed first, so reopening replaces it.
    Close();
    // O_NONBLOCK keeps open and later reads from waiting; O_NOCTTY keeps the line from becoming
    // the process's controlling terminal.
    const int fd = ::open(devicePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    // TIOCEXCL makes further opens of the device fail while this descriptor holds it.
    if (::ioctl(fd, TIOCEXCL) != 0 || !ConfigureLine(fd)) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    Purge();
    return true;
}

void TermiosSerialPort::Purge() {
    if (fd_ >= 0)
        ::tcflush(fd_, TCIOFLUSH);
}

bool TermiosSerialPort::Write(std::span<const uint8_t> bytes) {
    if (fd_ < 0)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + WriteTimeout(bytes.size());
    while (!bytes.empty()) {
        // A partial write continues with the rest; zero, EAGAIN or EINTR fall through to wait for
        // room until the deadline.
        const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
        if (written > 0) {
            bytes = bytes.subspan(static_cast<size_t>(written));
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd waitFor{fd_, POLLOUT, 0};
        ::poll(&waitFor, 1, static_cast<int>(left.count()));
    }
    return true;
}

std::optional<std::vector<uint8_t>> TermiosSerialPort::ReadQueued(size_t maxBytes) {
    if (fd_ < 0)
        return std::nullopt;
    int queued = 0;
    if (::ioctl(fd_, FIONREAD, &queued) != 0)
        return std::nullopt;
    // A negative count is taken as zero, and the read never exceeds maxBytes.
    std::vector<uint8_t> bytes(std::min(static_cast<size_t>(std::max(queued, 0)), maxBytes));
    if (bytes.empty())
        return bytes;
    ssize_t got;
    do {
        got = ::read(fd_, bytes.data(), bytes.size());
    } while (got < 0 && errno == EINTR);
    // EAGAIN means nothing could be read and yields an empty result; any other error is a failed
    // read.
    if (got < 0) {
        if (errno != EAGAIN)
            return std::nullopt;
        got = 0;
    }
    // Fewer bytes than counted may arrive, so the result is cut to what was read.
    bytes.resize(static_cast<size_t>(got));
    return bytes;
}

void TermiosSerialPort::Close() {
    if (fd_ < 0)
        return;
    ::close(fd_);
    fd_ = -1;
}

}  // namespace led
