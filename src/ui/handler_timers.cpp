/*
 * Runs three handler tasks from GUI-thread timers. Each timer reaches its task through a member
 * pointer into tasks_, so SetTasks can replace the tasks after the timers are connected.
 */
#include "ui/handler_timers.h"

namespace led {

HandlerTimers::HandlerTimers(QObject* parent) : QObject(parent) {
    const struct {
        QTimer& timer;
        int intervalMs;
        std::function<void()> Tasks::*task;
    } timers[] = {
        {startPoll_, kStartPollMs, &Tasks::startPoll},
        {statusPoll_, kStatusPollMs, &Tasks::statusPoll},
        {clearingPoll_, kClearingPollMs, &Tasks::clearingPoll},
    };
    for (const auto& t : timers) {
        t.timer.setInterval(t.intervalMs);
        t.timer.setTimerType(Qt::PreciseTimer);
        // The task is read from tasks_ at each timeout, not captured here, and Run skips a task
        // that was never set.
        connect(&t.timer, &QTimer::timeout, this, [this, task = t.task] { Run(tasks_.*task); });
    }
}

void HandlerTimers::StartAutomatic(bool statusPoll) {
    startPoll_.start();
    if (statusPoll)
        statusPoll_.start();
}

void HandlerTimers::StopAutomatic() {
    startPoll_.stop();
    statusPoll_.stop();
}

void HandlerTimers::StartClearing() {
    clearingPoll_.start();
}

void HandlerTimers::StopClearing() {
    clearingPoll_.stop();
}

void HandlerTimers::Run(const std::function<void()>& task) {
    if (task)
        task();
}

}  // namespace led
