#pragma once

#include <QFont>
#include <QRectF>
#include <QSizeF>

namespace led {

// Places a panel's layout, given in pixels of its reference size on the 1280 x 768 screen, on the
// widget's real size: x and widths by the horizontal factor, y and heights by the vertical one.
class PanelScale {
  public:
    PanelScale(QSizeF reference, QSizeF actual);

    double X(double x) const { return x * sx_; }
    double Y(double y) const { return y * sy_; }
    QRectF Rect(double x, double y, double width, double height) const;
    // For sizes that must stay round (fonts, dots, line widths): the smaller factor.
    double Uniform() const;

  private:
    double sx_;
    double sy_;
};

// The widget's font at a reference pixel size, scaled like the panel.
QFont PanelFont(const QFont& base, const PanelScale& scale, double referencePixels);

}  // namespace led
