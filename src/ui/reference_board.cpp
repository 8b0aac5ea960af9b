/*
 * Lays the registered panels out by scaling their reference rectangles to the board's current
 * size, again at every resize, over a painted gradient backdrop.
 */
#include "ui/reference_board.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

#include "ui/panel_scale.h"

namespace led {

ReferenceBoard::ReferenceBoard(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("referenceBoard"));
}

void ReferenceBoard::Place(QWidget* panel, QRect reference) {
    panel->setParent(this);
    panels_.emplace_back(panel, reference);
    // Arranging at once gives a panel that is placed on an already shown board its place without
    // waiting for a resize.
    Arrange();
}

double ReferenceBoard::ScaleX() const {
    return static_cast<double>(width()) / kReferenceSize.width();
}

double ReferenceBoard::ScaleY() const {
    return static_cast<double>(height()) / kReferenceSize.height();
}

void ReferenceBoard::resizeEvent(QResizeEvent*) {
    Arrange();
}

void ReferenceBoard::paintEvent(QPaintEvent*) {
    // A quiet brushed-steel backdrop behind the panels.
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0.0, QColor(214, 222, 232));
    gradient.setColorAt(1.0, QColor(188, 199, 213));
    painter.fillRect(rect(), gradient);
}

void ReferenceBoard::Arrange() {
    const PanelScale scale(kReferenceSize, size());
    for (const auto& [panel, reference] : panels_) {
        const QRectF place =
            scale.Rect(reference.x(), reference.y(), reference.width(), reference.height());
        // Round the edges, not the sizes, so that panels that meet on the reference screen
        // still meet.
        const int left = static_cast<int>(std::lround(place.left()));
        const int top = static_cast<int>(std::lround(place.top()));
        const int right = static_cast<int>(std::lround(place.right()));
        const int bottom = static_cast<int>(std::lround(place.bottom()));
        // Example at factor 0.5: panels 427 wide at 0, 427 and 854 get edges 0, 214, 427 and 641
        // and widths 214, 213 and 214. Rounding the widths instead would start the second panel at
        // 214 with width 214, so it would overlap the third at 427.
        panel->setGeometry(left, top, right - left, bottom - top);
    }
}

}  // namespace led
