#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace led::test {

// The far end of a pseudo-terminal: answers each status request byte with the next scripted
// report. The station opens SlavePath() as its serial port.
class PtyHandler {
  public:
    PtyHandler();
    ~PtyHandler();
    PtyHandler(const PtyHandler&) = delete;
    PtyHandler& operator=(const PtyHandler&) = delete;

    const std::string& SlavePath() const { return slavePath_; }
    // One answer per request, in order; an empty answer leaves that request unanswered.
    void Answer(std::vector<uint8_t> report);
    int Requests() const { return requests_; }

  private:
    void Serve();

    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
    std::mutex mutex_;
    std::deque<std::vector<uint8_t>> answers_;
    std::atomic<int> requests_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace led::test
