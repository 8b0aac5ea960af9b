#pragma once

#include <QDialog>
#include <memory>

#include "setup/startup.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace led {

class Notifier;
class Station;

// The start-up dialog: nothing happens until the operator presses "开始初始化", which runs the
// start-up sequence step by step with its status line and progress; "取    消" ends the program
// instead. The dialog closes when the sequence has ended, succeeded or not; the sequence's own
// messages go through the station's notifier.
class InitDialog : public QDialog, private StartupView {
    Q_OBJECT

  public:
    InitDialog(Station& station, StartupOptions options = {}, QWidget* parent = nullptr);
    ~InitDialog() override;

    bool Succeeded() const { return succeeded_; }
    bool Cancelled() const { return cancelled_; }

    QPushButton* StartButton() const { return startButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }

  public slots:
    // "开始初始化".
    void StartInitialisation();
    // "取    消", Esc and the window's close: before the start the dialog closes at once; during
    // the sequence, after the step in hand.
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ShowStatus(const std::string& text) override;
    void ShowProgress(int value) override;
    void RunNextStep();

    StartupSequence sequence_;
    bool running_ = false;
    bool succeeded_ = false;
    bool cancelled_ = false;
    QLabel* status_;
    QProgressBar* progress_;
    QPushButton* startButton_;
    QPushButton* cancelButton_;
};

// The message when start-up failed without being cancelled.
inline constexpr const char* kInitialisationFailed = "初始化失败!";

// Runs the dialog modally; tells "初始化失败!" when it failed and was not cancelled. True when
// the station is ready.
bool RunInitDialog(InitDialog& dialog, Notifier& notifier);

}  // namespace led
