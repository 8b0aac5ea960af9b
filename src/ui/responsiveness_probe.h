#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace led {

// Measures how long the GUI thread's event loop goes without a turn: a 1 ms timer notes the
// longest interval between two of its ticks.
class ResponsivenessProbe : public QObject {
    Q_OBJECT

  public:
    explicit ResponsivenessProbe(QObject* parent = nullptr);

    void Start();
    void Stop();
    double LongestGapMs() const { return longestGapNs_ / 1e6; }
    long long Ticks() const { return ticks_; }

  private:
    void Tick();

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 lastNs_ = 0;
    qint64 longestGapNs_ = 0;
    long long ticks_ = 0;
};

}  // namespace led
