#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace led {

class HandlerLink;

// The handler's periodic tasks on a thread of their own, from Start() until Stop(): while the
// link runs an automatic test, every 1 ms the start poll and then the status poll; while it
// clears the boxes, every 50 ms the clearing poll. Jobs handed to Post() run on the same thread
// between two ticks, so that the serial line is only ever used from it. With nothing to do the
// thread looks at the link every 50 ms, or at once on a job or Wake(). Like a window's timer a
// poll keeps its period: a tick that comes late (an exchange takes a millisecond or more) runs at
// once, and the period starts again from it.
class HandlerPollLoop {
  public:
    static constexpr std::chrono::milliseconds kPollPeriod{1};
    static constexpr std::chrono::milliseconds kClearingPeriod{50};
    static constexpr std::chrono::milliseconds kIdlePeriod{50};

    explicit HandlerPollLoop(HandlerLink& link);
    ~HandlerPollLoop();  // stops
    HandlerPollLoop(const HandlerPollLoop&) = delete;
    HandlerPollLoop& operator=(const HandlerPollLoop&) = delete;

    void Start();
    // Returns once the tick or job in progress has ended; jobs not yet begun are dropped.
    void Stop();

    // Runs `job` on the loop's thread after the tick in progress, jobs in the order posted.
    void Post(std::function<void()> job);
    // An automatic run has begun on the link: the polls start at once.
    void Wake();

  private:
    using TimePoint = std::chrono::steady_clock::time_point;

    void Run();
    // One round of polls for the link's mode; false when there is nothing to poll. `lock` is
    // released while a poll runs.
    bool PollOnce(std::unique_lock<std::mutex>& lock);
    bool Interrupted() const { return stop_ || wake_ || !jobs_.empty(); }

    HandlerLink& link_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    bool wake_ = false;
    std::deque<std::function<void()>> jobs_;
    TimePoint pollDue_{};
    TimePoint clearingDue_{};
    bool wasClearing_ = false;
    std::thread thread_;
};

}  // namespace led
