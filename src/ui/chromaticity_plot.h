#pragma once

#include <QImage>
#include <QWidget>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "common/xy_point.h"
#include "ui/chart_view.h"
#include "ui/repaint_throttle.h"

namespace led {

// The CIE 1931 x, y chart with the chromaticity bins of the recipe (black outlines) and the
// points of the tested LEDs (black dots). The setters only store and mark the plot dirty; it
// repaints at most 25 times a second. The mouse wheel zooms about the mouse position, and the
// chromaticity (with CCT and Duv near the Planckian locus) under the mouse shows at the top
// right.
class ChromaticityPlot : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kMaxPoints = 3000;
    // The layout on the 1280 x 768 screen; the widget scales it to its real size.
    static constexpr QSize kReferenceSize{335, 308};
    static constexpr QRect kReferenceChart{22, 15, 240, 270};

    explicit ChromaticityPlot(QWidget* parent = nullptr);

    // Appends to the point list; a full list drops its oldest point.
    void AppendPoint(XyPoint p);
    void AppendPoints(std::span<const XyPoint> points);
    void ClearPoints();
    const std::deque<XyPoint>& Points() const { return points_; }

    void SetQuadrangles(std::vector<Quadrangle> quadrangles);

    // The "色度图" view: off hides the points (the chart and the bins stay).
    void SetViewOn(bool on);
    bool ViewOn() const { return viewOn_; }

    const ChartView& View() const { return view_; }
    double Zoom() const { return ZoomFactor(view_); }
    void ZoomIn(XyPoint at);
    void ZoomOut(XyPoint at);
    void ResetZoom();

    // The chart's rectangle in widget pixels, and the mapping between it and x, y.
    QRectF ChartRect() const;
    QPointF ToWidget(XyPoint p) const;
    XyPoint ToChart(QPointF widgetPos) const;

    // Repaints now when something changed; the internal 25 Hz timer calls it too.
    void RefreshIfDirty() { throttle_.RefreshIfDirty(); }

    QSize sizeHint() const override { return kReferenceSize; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void SetView(const ChartView& view);
    void MarkOverlayStale();
    void UpdateChartImage();
    void DrawPoints(QPainter& painter, std::size_t from) const;
    void DrawAxisLabels(QPainter& painter) const;
    void DrawReadout(QPainter& painter) const;

    std::deque<XyPoint> points_;
    std::vector<Quadrangle> quadrangles_;
    bool viewOn_ = true;
    ChartView view_;
    std::optional<XyPoint> hover_;
    int wheelRemainder_ = 0;

    // The chart without data, rendered once per size and view, and the chart with the bins and
    // the points on it; points appended since the last paint are added to the latter.
    QImage background_;
    ChartView backgroundView_;
    QImage chart_;
    bool overlayStale_ = true;
    std::size_t pointsDrawn_ = 0;

    RepaintThrottle throttle_;
};

}  // namespace led
