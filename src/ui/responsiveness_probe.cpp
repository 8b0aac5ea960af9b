/*
 * Records the longest gap between ticks of a 1 ms precise timer since Start().
 */
#include "ui/responsiveness_probe.h"

#include <algorithm>

namespace led {

ResponsivenessProbe::ResponsivenessProbe(QObject* parent) : QObject(parent) {
    timer_.setInterval(1);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ResponsivenessProbe::Tick);
}

void ResponsivenessProbe::Start() {
    longestGapNs_ = 0;
    ticks_ = 0;
    clock_.start();
    // The first tick's gap is measured from Start() itself, because the clock has just restarted.
    lastNs_ = 0;
    timer_.start();
}

void ResponsivenessProbe::Stop() {
    timer_.stop();
}

void ResponsivenessProbe::Tick() {
    const qint64 now = clock_.nsecsElapsed();
    longestGapNs_ = std::max(longestGapNs_, now - lastNs_);
    lastNs_ = now;
    ++ticks_;
}

}  // namespace led
