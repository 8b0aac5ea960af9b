// Message boxes asked for by other threads: shown on the GUI thread, answered by the operator,
// and never a deadlock when the GUI thread waits for such a thread.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <thread>

#include "ui/qt_notifier.h"

namespace led::test {
namespace {

// Presses a button of every box that opens, as an operator would.
class Operator : public QObject {
  public:
    explicit Operator(QMessageBox::StandardButton press) : press_(press) {
        connect(&look_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            texts << box->text();
            onGuiThread = QThread::currentThread() == box->thread();
            box->button(press_)->click();
        });
        look_.start(5);
    }

    QStringList texts;
    bool onGuiThread = false;

  private:
    QMessageBox::StandardButton press_;
    QTimer look_;
};

class QtNotifierTest : public QObject {
    Q_OBJECT

  private slots:
    void anotherThreadWaitsForTheOperatorsAnswer_data() {
        QTest::addColumn<bool>("question");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("expected");  // 1 for OK
        QTest::newRow("question, OK") << true << int(QMessageBox::Ok) << 1;
        QTest::newRow("question, Cancel") << true << int(QMessageBox::Cancel) << 0;
        QTest::newRow("message") << false << int(QMessageBox::Ok) << 1;
    }
    void anotherThreadWaitsForTheOperatorsAnswer() {
        QFETCH(bool, question);
        QFETCH(int, press);
        QFETCH(int, expected);
        QtNotifier notifier;
        Operator person(static_cast<QMessageBox::StandardButton>(press));
        std::atomic<int> answer{-1};
        std::thread worker([&] {
            if (question) {
                answer = notifier.Confirm("确定要关闭吗？") ? 1 : 0;
            } else {
                notifier.Inform("文件保存失败!");
                answer = 1;
            }
        });
        // This thread keeps turning its event loop meanwhile.
        QTRY_COMPARE(answer.load(), expected);
        worker.join();
        QCOMPARE(person.texts, QStringList{question ? "确定要关闭吗？" : "文件保存失败!"});
        QVERIFY(person.onGuiThread);
    }

    void closingLetsAWaitingThreadGoOn() {
        QtNotifier notifier;
        std::atomic<bool> asked{false};
        bool answer = true;
        std::thread worker([&] {
            asked = true;
            answer = notifier.Confirm("确定要关闭吗？");
        });
        while (!asked)
            std::this_thread::yield();
        // The GUI thread waits for the worker without turning its event loop, as at shutdown.
        notifier.Close();
        worker.join();
        QVERIFY(!answer);
        // The box it asked for is not shown any more, and nothing later is.
        QCoreApplication::processEvents();
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        std::thread late([&] { notifier.Inform("数据异常!"); });
        late.join();
        QCoreApplication::processEvents();
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

}  // namespace

int RunQtNotifierTests(int argc, char** argv) {
    QtNotifierTest test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace led::test

#include "qt_notifier_test.moc"
