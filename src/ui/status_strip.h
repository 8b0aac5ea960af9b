#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace led {

// The strip at the top right: the rights button, the user level and the temperature field.
class StatusStrip : public QWidget {
    Q_OBJECT

  public:
    explicit StatusStrip(QWidget* parent = nullptr);

    QPushButton* RightsButton() const { return rightsButton_; }
    void ShowUserLevel(const QString& text);

  signals:
    void rightsClicked();

  private:
    QPushButton* rightsButton_;
    QLabel* level_;
};

}  // namespace led
