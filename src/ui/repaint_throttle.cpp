/*
 * Coalesces data changes into one widget update per 40 ms single-shot window.
 */
#include "ui/repaint_throttle.h"

#include <QWidget>

namespace led {

RepaintThrottle::RepaintThrottle(QWidget* widget) : widget_(widget) {
    timer_.setSingleShot(true);
    timer_.setInterval(kIntervalMs);
    QObject::connect(&timer_, &QTimer::timeout, widget, [this] { RefreshIfDirty(); });
}

void RepaintThrottle::MarkDirty() {
    dirty_ = true;
    // Only an idle timer is started, so later changes do not push the repaint back.
    if (!timer_.isActive()) {
        timer_.start();
    }
}

void RepaintThrottle::RefreshIfDirty() {
    if (!dirty_) {
        return;
    }
    dirty_ = false;
    timer_.stop();
    widget_->update();
}

}  // namespace led
