#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace led {

// The handler's periodic tasks, driven from the GUI thread: the start poll (every 1 ms during an
// automatic test), the serial status poll (every 1 ms during an automatic test with the serial
// line open) and the clearing poll (every 50 ms while the boxes are cleared). The handler link
// sets the tasks; the main window starts and stops the timers with the modes.
class HandlerTimers : public QObject {
    Q_OBJECT

  public:
    static constexpr int kStartPollMs = 1;
    static constexpr int kStatusPollMs = 1;
    static constexpr int kClearingPollMs = 50;

    struct Tasks {
        std::function<void()> startPoll;
        std::function<void()> statusPoll;
        std::function<void()> clearingPoll;
    };

    explicit HandlerTimers(QObject* parent = nullptr);

    void SetTasks(Tasks tasks) { tasks_ = std::move(tasks); }
    // "自动测试": the start poll, and the status poll when the serial line is open.
    void StartAutomatic(bool statusPoll);
    // "停止测试".
    void StopAutomatic();
    void StartClearing();
    void StopClearing();

  private:
    static void Run(const std::function<void()>& task);

    Tasks tasks_;
    QTimer startPoll_;
    QTimer statusPoll_;
    QTimer clearingPoll_;
};

}  // namespace led
