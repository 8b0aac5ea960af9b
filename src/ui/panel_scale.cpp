/*
 * Scales a reference-screen layout to a widget's size, one factor per axis, and sizes fonts by the
 * smaller factor.
 */
#include "ui/panel_scale.h"

#include <algorithm>
#include <cmath>

namespace led {

// A reference side of zero or less gives the factor 1, so that axis stays unscaled instead of
// dividing by zero.
PanelScale::PanelScale(QSizeF reference, QSizeF actual)
    : sx_(reference.width() > 0 ? actual.width() / reference.width() : 1.0),
      sy_(reference.height() > 0 ? actual.height() / reference.height() : 1.0) {}

QRectF PanelScale::Rect(double x, double y, double width, double height) const {
    return {X(x), Y(y), X(width), Y(height)};
}

double PanelScale::Uniform() const {
    return std::min(sx_, sy_);
}

QFont PanelFont(const QFont& base, const PanelScale& scale, double referencePixels) {
    // Example: 12 reference pixels at a factor of 0.5 round to 6, which the floor raises to 9.
    QFont font = base;
    // Labels below 9 pixels are unreadable with CJK fonts, however small the panel.
    font.setPixelSize(
        std::max(9, static_cast<int>(std::lround(referencePixels * scale.Uniform()))));
    return font;
}

}  // namespace led
