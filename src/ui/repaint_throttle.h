#pragma once

#include <QTimer>

class QWidget;

namespace led {

// Turns any number of data changes into at most one repaint per interval (25 Hz), so a caller that
// feeds thousands of LEDs per second costs one paint every 40 ms and the setters stay cheap.
class RepaintThrottle {
  public:
    explicit RepaintThrottle(QWidget* widget);

    // Called by every setter: notes the change and arms the timer if it is idle.
    void MarkDirty();
    // Schedules the repaint now when something changed since the last one.
    void RefreshIfDirty();

    static constexpr int kIntervalMs = 40;

  private:
    QWidget* widget_;
    QTimer timer_;
    bool dirty_ = false;
};

}  // namespace led
