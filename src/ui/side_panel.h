#pragma once

#include <QWidget>
#include <array>

#include "ui/command_states.h"

class QLabel;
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

// The test control panel at the left: the six test buttons and the counter fields.
class SidePanel : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kButtons = 6;

    explicit SidePanel(QWidget* parent = nullptr);

    QPushButton* Button(PanelButton button) const;
    void ShowCounters(const CounterTexts& texts);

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
};

}  // namespace led
