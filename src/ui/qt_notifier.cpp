#include "ui/qt_notifier.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace led {

void QtNotifier::Inform(const std::string& text) {
    Show(text, false);
}

bool QtNotifier::Confirm(const std::string& text) {
    return Show(text, true);
}

bool QtNotifier::Show(const std::string& text, bool question) {
    bool ok = false;
    const auto show = [this, &text, question, &ok] {
        QMessageBox box(question ? QMessageBox::Question : QMessageBox::Information,
                        QApplication::applicationDisplayName(), QString::fromStdString(text),
                        question ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                        parent_.data());
        box.setDefaultButton(QMessageBox::Ok);
        ok = box.exec() == QMessageBox::Ok;
    };
    if (QThread::currentThread() == qApp->thread()) {
        show();
    } else {
        QMetaObject::invokeMethod(qApp, show, Qt::BlockingQueuedConnection);
    }
    return ok;
}

}  // namespace led
