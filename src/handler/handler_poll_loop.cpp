#include "handler/handler_poll_loop.h"

#include <chrono>

#include "handler/handler_link.h"

namespace led {
namespace {

constexpr std::chrono::milliseconds kPollPeriod{1};

}  // namespace

HandlerPollLoop::HandlerPollLoop(HandlerLink& link) : link_(link) {}

HandlerPollLoop::~HandlerPollLoop() {
    Stop();
}

void HandlerPollLoop::Start() {
    if (thread_.joinable())
        return;
    stop_ = false;
    thread_ = std::thread([this] { Run(); });
}

void HandlerPollLoop::Stop() {
    if (!thread_.joinable())
        return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    stopped_.notify_all();
    thread_.join();
}

void HandlerPollLoop::Run() {
    auto due = std::chrono::steady_clock::now();
    std::unique_lock lock(mutex_);
    while (!stop_) {
        lock.unlock();
        link_.StartPollTick();
        link_.StatusPollTick();
        lock.lock();
        due += kPollPeriod;
        const auto now = std::chrono::steady_clock::now();
        if (due < now)
            due = now;  // a late tick does not bring a burst of ticks after it
        stopped_.wait_until(lock, due, [this] { return stop_; });
    }
}

}  // namespace led
