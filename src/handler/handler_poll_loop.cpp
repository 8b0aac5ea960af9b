/*
 * Runs one thread that alternates posted jobs with the link's periodic polls, all under one mutex
 * that also guards the stop, wake and job state. Run() drains the job queue first, then lets
 * PollOnce() pick the automatic tick, the clearing tick or nothing from the link's mode, and waits
 * on the condition variable in between. The lock is released while a job or a tick runs, so
 * Post(), Wake() and Stop() from other threads only wait for the queue, never for the serial line.
 * Start() must come before any job runs; Stop() joins the thread and drops the queue.
 */
#include "handler/handler_poll_loop.h"

#include "handler/handler_link.h"

namespace led {

using std::chrono::steady_clock;

HandlerPollLoop::HandlerPollLoop(HandlerLink& link) : link_(link) {}

HandlerPollLoop::~HandlerPollLoop() {
    Stop();
}

void HandlerPollLoop::Start() {
    if (thread_.joinable())
        return;
    // Reset because a thread ended by Stop() left it true; without this a restarted loop would
    // exit at once.
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
}

void HandlerPollLoop::Stop() {
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so the thread cannot check its wait predicate, miss the flag and
        // then sleep through the notify.
        stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
    std::lock_guard lock(mutex_);
    // Jobs still queued when the thread ends are dropped, not run.
    jobs_.clear();
}

void HandlerPollLoop::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    changed_.notify_all();
}

void HandlerPollLoop::Wake() {
    {
        std::lock_guard lock(mutex_);
        wake_ = true;
    }
    changed_.notify_all();
}

void HandlerPollLoop::Run() {
    std::unique_lock lock(mutex_);
    pollDue_ = steady_clock::now();
    while (!stop_) {
        // Every queued job runs before the next poll, since each job goes back to this check
        // first.
        if (!jobs_.empty()) {
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            // Unlocked so a job may itself Post() without deadlock, and other threads are not held
            // up for its length.
            lock.unlock();
            job();
            lock.lock();
            continue;
        }
        // Cleared before the link's mode is read: a Wake() after a run began is never lost.
        wake_ = false;
        if (!PollOnce(lock)) {
            changed_.wait_for(lock, kIdlePeriod, [this] { return Interrupted(); });
            // The automatic period counts from the end of the idle wait, not from a deadline that
            // went stale while idle.
            pollDue_ = steady_clock::now();
        }
    }
}

bool HandlerPollLoop::PollOnce(std::unique_lock<std::mutex>& lock) {
    if (link_.AutomaticRunning()) {
        wasClearing_ = false;
        lock.unlock();
        link_.StartPollTick();
        link_.StatusPollTick();
        lock.lock();
        // Example: due at t, a tick ending at t+0.4 ms waits until t+1 ms; one ending at t+3 ms
        // sets the next due time to t+3 ms, so one tick follows at once and the period restarts
        // from it.
        pollDue_ += kPollPeriod;
        const steady_clock::time_point now = steady_clock::now();
        if (pollDue_ < now)
            pollDue_ = now;  // a late tick does not bring a burst of ticks after it
        // Only a stop or a job cuts this wait short; a Wake() while a run is already going changes
        // nothing.
        changed_.wait_until(lock, pollDue_, [this] { return stop_ || !jobs_.empty(); });
        return true;
    }
    if (link_.Clearing()) {
        steady_clock::time_point now = steady_clock::now();
        // The first clearing tick comes one full period after clearing is first seen, not at once.
        if (!wasClearing_) {
            wasClearing_ = true;
            clearingDue_ = now + kClearingPeriod;
        }
        // Woken early by a job or Wake(), the tick is skipped and the wait resumes towards the
        // same deadline.
        if (now >= clearingDue_) {
            lock.unlock();
            link_.ClearingPollTick();
            lock.lock();
            clearingDue_ += kClearingPeriod;
            now = steady_clock::now();
            if (clearingDue_ < now)
                clearingDue_ = now;
        }
        changed_.wait_until(lock, clearingDue_, [this] { return Interrupted(); });
        return true;
    }
    // Cleared so that the next clearing again waits one full period before its first tick.
    wasClearing_ = false;
    return false;
}

}  // namespace led
