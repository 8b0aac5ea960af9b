#pragma once

#include <QPointer>
#include <QWidget>

#include "common/notifier.h"

namespace led {

// The station's messages as message boxes: OK for a message, OK and Cancel for a question.
// Boxes always open on the GUI thread; another thread waits until the operator answered (so the
// GUI thread must not wait for a worker that may be telling something).
class QtNotifier final : public Notifier {
  public:
    // The window the boxes belong to (none before the main window exists).
    void SetParentWidget(QWidget* parent) { parent_ = parent; }

    void Inform(const std::string& text) override;
    bool Confirm(const std::string& text) override;

  private:
    bool Show(const std::string& text, bool question);

    QPointer<QWidget> parent_;
};

}  // namespace led
