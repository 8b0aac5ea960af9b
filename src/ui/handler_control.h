#pragma once

#include <QObject>
#include <QTimer>
#include <memory>

#include "handler/box_book.h"
#include "handler/handler_link.h"
#include "handler/handler_poll_loop.h"

namespace led {

// What the displays show of the handler, copied together.
struct HandlerSnapshot {
    BoxBookView boxes;
    LinkDisplay link;
};

// The handler's side of the window. The link's start, status and clearing polls run on the
// poll loop's thread, not on window timers: a status exchange may wait up to 450 ms for the
// handler's count report, and the start of clearing as long, while the window must keep
// answering. "开始清料" and "停止清料" run on that thread too, so that only it uses the serial
// line. The window refreshes its displays from a snapshot on a timer; what the poll thread
// reports comes back as signals on the GUI thread.
class HandlerControl : public QObject {
    Q_OBJECT

  public:
    static constexpr int kRefreshMs = 100;

    // The link's box-closed listener is added here: before any poll runs.
    explicit HandlerControl(HandlerLink& link, QObject* parent = nullptr);
    ~HandlerControl() override;  // stops the polls

    // An automatic run has begun on the link: its polls start. And its end.
    void AutomaticStarted();
    void AutomaticEnded();
    // "开始清料" and "停止清料"; clearingStarted and clearingStopped tell when they are done.
    void StartClearing();
    void StopClearing();
    // Shutdown: returns once the poll in progress has ended; nothing is polled afterwards.
    void Stop();

    HandlerSnapshot Snapshot() const;

  signals:
    void clearingStarted(bool started);
    void clearingStopped();
    void boxClosed(led::ClosedBox box);
    // Every 100 ms during an automatic run or clearing, and once at their end.
    void refreshDue();
    // A serial read failed and the operator has been told: the program is to shut down.
    void shutdownRequested();

  private:
    // Hands the closed boxes from the poll thread to this object while it lives.
    struct BoxClosedRelay;

    void ClearingStartEnded(bool started);
    void ClearingStopEnded();
    void UpdateRefresh();
    void Tick();

    HandlerLink& link_;
    std::shared_ptr<BoxClosedRelay> relay_;
    HandlerPollLoop polls_;
    QTimer refresh_;
    bool automatic_ = false;
    bool clearing_ = false;
    bool shutdownTold_ = false;
};

}  // namespace led
