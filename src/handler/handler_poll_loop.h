#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace led {

class HandlerLink;

// The handler's periodic tasks for a station without a window: every 1 ms the start poll, then
// the status poll, on a thread of their own from Start() until Stop(). Like a window's timer it
// keeps its period: a tick that comes late (a status exchange takes a millisecond or more) runs
// at once, and the period starts again from it.
class HandlerPollLoop {
  public:
    explicit HandlerPollLoop(HandlerLink& link);
    ~HandlerPollLoop();  // stops
    HandlerPollLoop(const HandlerPollLoop&) = delete;
    HandlerPollLoop& operator=(const HandlerPollLoop&) = delete;

    void Start();
    // Returns once the tick in progress has ended.
    void Stop();

  private:
    void Run();

    HandlerLink& link_;
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace led
