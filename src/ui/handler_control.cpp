/*
 * Bridges the handler link's poll thread and the GUI thread. Work on the link is posted to the
 * poll loop, and its results come back through queued invokeMethod calls, so the slots and signals
 * run on this object's thread. The refresh timer runs only while an automatic run or clearing is
 * on, and each tick also raises the shutdown signal once the link asks for it.
 */
#include "ui/handler_control.h"

#include <mutex>

namespace led {

struct HandlerControl::BoxClosedRelay {
    std::mutex mutex;
    HandlerControl* target = nullptr;
};

HandlerControl::HandlerControl(HandlerLink& link, QObject* parent)
    : QObject(parent), link_(link), relay_(std::make_shared<BoxClosedRelay>()), polls_(link) {
    relay_->target = this;
    // The listener holds the relay, not this, so a box closed after destruction finds target null
    // under the mutex and is dropped.
    link_.AddBoxClosedListener([relay = relay_](const ClosedBox& box) {
        std::lock_guard lock(relay->mutex);
        if (HandlerControl* target = relay->target) {
            QMetaObject::invokeMethod(
                target, [target, box] { emit target->boxClosed(box); }, Qt::QueuedConnection);
        }
    });
    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &HandlerControl::Tick);
    polls_.Start();
}

HandlerControl::~HandlerControl() {
    {
        // Cleared before Stop: once target is null under the mutex, a listener call racing the
        // destructor queues nothing for this object.
        std::lock_guard lock(relay_->mutex);
        relay_->target = nullptr;
    }
    Stop();
}

void HandlerControl::AutomaticStarted() {
    polls_.Wake();
    automatic_ = true;
    UpdateRefresh();
}

void HandlerControl::AutomaticEnded() {
    automatic_ = false;
    UpdateRefresh();
    Tick();
}

void HandlerControl::StartClearing() {
    clearing_ = true;
    UpdateRefresh();
    polls_.Post([this] {
        const bool started = link_.StartClearing();
        QMetaObject::invokeMethod(
            this, [this, started] { ClearingStartEnded(started); }, Qt::QueuedConnection);
    });
}

void HandlerControl::StopClearing() {
    polls_.Post([this] {
        link_.StopClearing();
        QMetaObject::invokeMethod(
            this, [this] { ClearingStopEnded(); }, Qt::QueuedConnection);
    });
}

void HandlerControl::Stop() {
    refresh_.stop();
    polls_.Stop();
}

HandlerSnapshot HandlerControl::Snapshot() const {
    return {link_.Book().View(), link_.Display()};
}

void HandlerControl::ClearingStartEnded(bool started) {
    // On failure clearing_ is reset at once; on success it stays set until StopClearing has ended.
    if (!started) {
        clearing_ = false;
        UpdateRefresh();
    }
    Tick();
    emit clearingStarted(started);
}

void HandlerControl::ClearingStopEnded() {
    clearing_ = false;
    UpdateRefresh();
    Tick();
    emit clearingStopped();
}

void HandlerControl::UpdateRefresh() {
    if (automatic_ || clearing_) {
        if (!refresh_.isActive())
            refresh_.start();
    } else {
        refresh_.stop();
    }
}

void HandlerControl::Tick() {
    emit refreshDue();
    if (link_.ShutdownRequested() && !shutdownTold_) {
        // Set first, so the signal goes out only once however many ticks follow.
        shutdownTold_ = true;
        emit shutdownRequested();
    }
}

}  // namespace led
