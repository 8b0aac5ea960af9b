#pragma once

#include <QWidget>
#include <array>

#include "ui/command_states.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace led {

// The texts of the side panel's counter fields.
struct CounterTexts {
    QString total;
    QString good;
    QString failed;
    QString yield;     // with its "%"
    QString testTime;  // ms
    QString speed;     // thousands per hour
};

// What the side panel shows of the handler in box-tracking mode.
struct HandlerTexts {
    QString confirmed;   // boxes confirmed by the last flag report
    QString lastClosed;  // LEDs in the box closed last
    QString received;    // the last text received on the serial line
};

// The test control panel at the left: the six test buttons, the counter fields and, in
// box-tracking mode, the handler's fields.
class SidePanel : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kButtons = 6;

    explicit SidePanel(QWidget* parent = nullptr);

    QPushButton* Button(PanelButton button) const;
    void ShowCounters(const CounterTexts& texts);
    // The handler's fields are there in box-tracking mode only.
    void SetHandlerShown(bool shown);
    void ShowHandler(const HandlerTexts& texts);

  signals:
    void clicked(led::PanelButton button);

  private:
    std::array<QPushButton*, kButtons> buttons_{};
    QLabel* total_;
    QLabel* good_;
    QLabel* failed_;
    QLabel* yield_;
    QLabel* testTime_;
    QLabel* speed_;
    QWidget* handler_;
    QLabel* confirmed_;
    QLabel* lastClosed_;
    QLineEdit* received_;
};

}  // namespace led
