/*
 * Forwards the test runner's callbacks to the handlers through invokeMethod on the receiver.
 */
#include "ui/queued_test_listener.h"

namespace led {

QueuedTestListener::QueuedTestListener(QObject* receiver, LedHandler onLed,
                                       FinishHandler onFinished)
    : receiver_(receiver), onLed_(std::move(onLed)), onFinished_(std::move(onFinished)) {}

// The lambda is mutable so that the report it holds can be moved into the handler instead of
// copied.
void QueuedTestListener::OnLedTested(std::shared_ptr<const LedReport> report) {
    // AutoConnection: queued from the worker, direct on the receiver's own thread.
    QMetaObject::invokeMethod(
        receiver_, [this, report = std::move(report)]() mutable { onLed_(std::move(report)); },
        Qt::AutoConnection);
}

void QueuedTestListener::OnRunFinished() {
    QMetaObject::invokeMethod(
        receiver_, [this] { onFinished_(); }, Qt::AutoConnection);
}

}  // namespace led
