#pragma once

#include <QPointF>
#include <QRectF>
#include <optional>

#include "common/xy_point.h"

namespace led {

// The part of the CIE 1931 x, y plane the chromaticity plot shows; the default is the full chart.
struct ChartView {
    double x0 = 0.0;
    double x1 = 0.8;
    double y0 = 0.0;
    double y1 = 0.9;
    friend bool operator==(const ChartView&, const ChartView&) = default;
};

inline constexpr ChartView kFullChartView{};
// Narrower views show too few chromaticity bins to be worth it.
inline constexpr double kMinChartSpan = 0.2;

// How many times the view magnifies the full chart.
double ZoomFactor(const ChartView& view);
// The view narrowed by half around `at` (which keeps its place), or nothing when either span
// would fall below kMinChartSpan.
std::optional<ChartView> ZoomedIn(const ChartView& view, XyPoint at);
// The view widened by two around `at`; the full chart once the widened view would leave it.
ChartView ZoomedOut(const ChartView& view, XyPoint at);

// Maps chart coordinates of a view onto a pixel rectangle, y upwards.
class ChartMapping {
  public:
    ChartMapping(const ChartView& view, const QRectF& pixels);

    QPointF ToPixel(XyPoint p) const;
    XyPoint ToChart(QPointF pixel) const;
    const ChartView& View() const { return view_; }
    const QRectF& Pixels() const { return pixels_; }

  private:
    ChartView view_;
    QRectF pixels_;
};

}  // namespace led
