/*
 * Opens a pseudo-terminal pair and runs a background thread on the master end that counts each
 * 0xEF byte it reads and writes back the next queued answer. Answer fills that queue under the
 * mutex from the test's thread. The destructor sets the stop flag and joins the thread before
 * closing both descriptors, so the thread is never left reading a closed one.
 */
#include "pty_handler.h"

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <stdexcept>

namespace led::test {

PtyHandler::PtyHandler() {
    char name[256] = {};
    // openpty writes the slave's path into name; a failure throws before the thread is created, so
    // no thread is left running.
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        throw std::runtime_error("openpty failed");
    }
    slavePath_ = name;
    thread_ = std::thread([this] { Serve(); });
}

PtyHandler::~PtyHandler() {
    stop_ = true;
    thread_.join();
    ::close(master_);
    ::close(slave_);
}

void PtyHandler::Answer(std::vector<uint8_t> report) {
    std::lock_guard lock(mutex_);
    answers_.push_back(std::move(report));
}

void PtyHandler::Serve() {
    uint8_t buffer[64];
    while (!stop_) {
        pollfd readable{master_, POLLIN, 0};
        // The 5 ms timeout makes the loop recheck stop_ at least that often; timeouts, errors and
        // wake-ups without input just go round again.
        if (::poll(&readable, 1, 5) <= 0 || !(readable.revents & POLLIN))
            continue;
        const ssize_t got = ::read(master_, buffer, sizeof buffer);
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] != 0xEF)
                continue;
            ++requests_;
            std::vector<uint8_t> answer;
            {
                std::lock_guard lock(mutex_);
                // This continue skips to the next byte: the request is already counted but gets no
                // answer.
                if (answers_.empty())
                    continue;
                answer = std::move(answers_.front());
                answers_.pop_front();
            }
            // An empty answer writes nothing; a failed write ends the thread for good, and later
            // requests are still not counted.
            if (!answer.empty() && ::write(master_, answer.data(), answer.size()) < 0)
                return;
        }
    }
}

}  // namespace led::test
