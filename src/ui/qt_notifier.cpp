/*
 * Shows the notifier's messages as modal boxes on the thread that made the notifier. A call from
 * another thread queues its box to that thread and blocks on a shared Answer until the box or
 * Close() fills it in. While it waits, its Answer sits in waiting_, so Close() can reach every
 * waiter.
 */
#include "ui/qt_notifier.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <algorithm>
#include <condition_variable>

namespace led {

// One box asked for by another thread.
struct QtNotifier::Answer {
    std::mutex mutex;
    std::condition_variable given;
    bool done = false;
    bool ok = false;

    // Only the first answer counts: a later Give, from Close() or from the box, is ignored, so the
    // waiter wakes once with a single value.
    void Give(bool answer) {
        {
            std::lock_guard lock(mutex);
            if (done)
                return;
            done = true;
            ok = answer;
        }
        given.notify_all();
    }
    bool Done() {
        std::lock_guard lock(mutex);
        return done;
    }
};

QtNotifier::QtNotifier() = default;

QtNotifier::~QtNotifier() {
    Close();
}

void QtNotifier::Inform(const std::string& text) {
    Show(text, false);
}

bool QtNotifier::Confirm(const std::string& text) {
    return Show(text, true);
}

void QtNotifier::Close() {
    std::vector<std::shared_ptr<Answer>> waiting;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        // The list is taken out under the lock and answered after it, so mutex_ and an answer's
        // mutex are not held together here.
        waiting.swap(waiting_);
    }
    for (const auto& answer : waiting)
        answer->Give(false);
}

bool QtNotifier::Show(const std::string& text, bool question) {
    // guiThread_ belongs to the thread that made the notifier, so this tells that thread apart
    // from any other.
    if (QThread::currentThread() != guiThread_.thread())
        return ShowFromOtherThread(text, question);
    QMessageBox box(question ? QMessageBox::Question : QMessageBox::Information,
                    QApplication::applicationDisplayName(), QString::fromStdString(text),
                    question ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                    parent_.data());
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

bool QtNotifier::ShowFromOtherThread(const std::string& text, bool question) {
    auto answer = std::make_shared<Answer>();
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return false;
        waiting_.push_back(answer);
    }
    // Not a blocking queued call: that one could never return once the GUI thread waits for
    // this thread.
    QMetaObject::invokeMethod(
        &guiThread_,
        [this, answer, text, question] {
            // If Close() has already answered, the box is no longer wanted and none is shown.
            if (!answer->Done())
                answer->Give(Show(text, question));
        },
        Qt::QueuedConnection);
    {
        std::unique_lock lock(answer->mutex);
        answer->given.wait(lock, [&] { return answer->done; });
    }
    std::lock_guard lock(mutex_);
    // Close() may already have taken this answer out of the list; then this removes nothing.
    waiting_.erase(std::remove(waiting_.begin(), waiting_.end(), answer), waiting_.end());
    return answer->ok;
}

}  // namespace led
