#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <mutex>
#include <vector>

#include "common/notifier.h"

namespace led {

// The station's messages as message boxes: OK for a message, OK and Cancel for a question.
// Boxes always open on the GUI thread, which the notifier must be made on. Another thread (the
// test worker, the handler's poll thread) hands its box to the GUI thread and waits for the
// operator's answer without holding the GUI thread up. Before the GUI thread waits for such a
// thread (at shutdown), Close() lets every waiting thread go on.
class QtNotifier final : public Notifier {
  public:
    QtNotifier();
    ~QtNotifier() override;  // closes

    // The window the boxes belong to (none before the main window exists).
    void SetParentWidget(QWidget* parent) { parent_ = parent; }

    void Inform(const std::string& text) override;
    bool Confirm(const std::string& text) override;

    // From now on messages from other threads are dropped and questions from them answered
    // with Cancel; threads waiting for an answer get it at once.
    void Close();

  private:
    struct Answer;

    bool Show(const std::string& text, bool question);
    bool ShowFromOtherThread(const std::string& text, bool question);

    QPointer<QWidget> parent_;
    QObject guiThread_;  // the queued boxes go with it
    std::mutex mutex_;
    bool closed_ = false;
    std::vector<std::shared_ptr<Answer>> waiting_;
};

}  // namespace led
