/*
 * Zoom arithmetic for the chromaticity plot's view, and the linear mapping between chart
 * coordinates and pixels. Zooming scales the view's edges about a fixed point. ChartMapping
 * converts both ways with y flipped, so that larger y lies higher on screen.
 */
#include "ui/chart_view.h"

namespace led {
namespace {

// Room for the rounding of repeated halving and doubling.
constexpr double kSlack = 1e-9;

// Each edge's distance from `at` is multiplied by the factor. For example, x from 0 to 0.8 halved
// about 0.4 gives 0.2 to 0.6.
ChartView ScaledAround(const ChartView& view, XyPoint at, double factor) {
    return {at.x - (at.x - view.x0) * factor, at.x + (view.x1 - at.x) * factor,
            at.y - (at.y - view.y0) * factor, at.y + (view.y1 - at.y) * factor};
}

}  // namespace

double ZoomFactor(const ChartView& view) {
    return (kFullChartView.x1 - kFullChartView.x0) / (view.x1 - view.x0);
}

std::optional<ChartView> ZoomedIn(const ChartView& view, XyPoint at) {
    const ChartView narrowed = ScaledAround(view, at, 0.5);
    // From the full chart the x span goes 0.8, 0.4, 0.2, and the next halving to 0.1 is refused.
    // That allows two steps in, a zoom factor of 4, while y goes 0.9, 0.45, 0.225.
    if (narrowed.x1 - narrowed.x0 < kMinChartSpan - kSlack ||
        narrowed.y1 - narrowed.y0 < kMinChartSpan - kSlack) {
        return std::nullopt;
    }
    return narrowed;
}

ChartView ZoomedOut(const ChartView& view, XyPoint at) {
    const ChartView full = kFullChartView;
    const ChartView widened = ScaledAround(view, at, 2.0);
    const bool inside = widened.x0 >= full.x0 - kSlack && widened.y0 >= full.y0 - kSlack &&
                        widened.x1 <= full.x1 + kSlack && widened.y1 <= full.y1 + kSlack;
    const bool narrowerThanFull = widened.x1 - widened.x0 < full.x1 - full.x0 - kSlack;
    // A widened view that leaves the chart, or reaches its full width, snaps to kFullChartView.
    // For example, x from 0 to 0.4 doubled about 0.3 gives -0.3 to 0.5, so the full chart comes
    // back.
    return inside && narrowerThanFull ? widened : full;
}

ChartMapping::ChartMapping(const ChartView& view, const QRectF& pixels)
    : view_(view), pixels_(pixels) {}

QPointF ChartMapping::ToPixel(XyPoint p) const {
    const double u = (p.x - view_.x0) / (view_.x1 - view_.x0);
    const double v = (p.y - view_.y0) / (view_.y1 - view_.y0);
    return {pixels_.left() + u * pixels_.width(), pixels_.bottom() - v * pixels_.height()};
}

XyPoint ChartMapping::ToChart(QPointF pixel) const {
    const double u = (pixel.x() - pixels_.left()) / pixels_.width();
    const double v = (pixels_.bottom() - pixel.y()) / pixels_.height();
    return {view_.x0 + u * (view_.x1 - view_.x0), view_.y0 + v * (view_.y1 - view_.y0)};
}

}  // namespace led
