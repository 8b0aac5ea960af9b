#pragma once

#include <QRect>
#include <QWidget>
#include <utility>
#include <vector>

namespace led {

// The main window's client area. Each panel has its place on the reference screen (1280 wide,
// its panels reaching down to 697 under the menu bar) and the board scales the places to its own
// size: x and widths by width / 1280, y and heights by height / 697.
class ReferenceBoard : public QWidget {
    Q_OBJECT

  public:
    static constexpr QSize kReferenceSize{1280, 697};

    explicit ReferenceBoard(QWidget* parent = nullptr);

    // Makes the panel a child of the board at its reference place; later panels lie on top.
    void Place(QWidget* panel, QRect reference);
    double ScaleX() const;
    double ScaleY() const;

    QSize sizeHint() const override { return kReferenceSize; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void Arrange();

    std::vector<std::pair<QWidget*, QRect>> panels_;
};

}  // namespace led
