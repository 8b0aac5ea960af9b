/*
 * Widget showing the chromaticity chart with measured points and bin outlines drawn over it, plus
 * axis labels, a readout of the chromaticity under the mouse, and wheel zoom. It keeps two images.
 * background_ is the costly RenderChart output, rebuilt only when the chart size, device pixel
 * ratio, view or font changes. chart_ is a copy of it that carries the overlay. overlayStale_
 * forces chart_ to be recopied with every point redrawn; otherwise each update paints only the
 * points appended since pointsDrawn_. Changes to points, bins, view and font call
 * throttle_.MarkDirty, and paintEvent brings the images up to date through UpdateChartImage.
 */
#include "ui/chromaticity_plot.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "instruments/colorimetry/cct.h"
#include "ui/chromaticity_chart.h"
#include "ui/panel_scale.h"

namespace led {
namespace {

constexpr int kWheelStep = 120;  // one notch of a mouse wheel
// CCT means little further from the Planckian locus than this.
constexpr double kMaxReadoutDuv = 0.05;
constexpr double kLabelPixels = 11.0;
constexpr double kMarkPixels = 10.0;
constexpr double kReadoutPixels = 10.0;
// Corners further out than this come from a broken bin table and are not drawn.
constexpr double kFarOff = 100.0;

// Requires each corner to lie within ±100 on both axes.
bool Drawable(const Quadrangle& q) {
    return std::all_of(q.begin(), q.end(), [](const XyPoint& p) {
        return std::abs(p.x) < kFarOff && std::abs(p.y) < kFarOff;  // false for NaN too
    });
}

// Two decimals at the 0.05 step, one at 0.1.
QString AxisLabel(double value, double step) {
    return QString::number(value, 'f', step < 0.1 - 1e-9 ? 2 : 1);
}

}  // namespace

ChromaticityPlot::ChromaticityPlot(QWidget* parent) : QWidget(parent), throttle_(this) {
    // Move events then arrive without a button held, so the readout follows the mouse. paintEvent
    // fills the whole widget, which is why the widget is marked opaque.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChromaticityPlot::AppendPoint(XyPoint p) {
    AppendPoints({&p, 1});
}

void ChromaticityPlot::AppendPoints(std::span<const XyPoint> points) {
    for (const XyPoint& p : points) {
        points_.push_back(p);
    }
    // Only the newest kMaxPoints are kept. Once old points are dropped, chart_ still shows them,
    // so the overlay is rebuilt; otherwise only the new points get painted.
    if (points_.size() > kMaxPoints) {
        points_.erase(points_.begin(), points_.end() - kMaxPoints);
        overlayStale_ = true;
    }
    throttle_.MarkDirty();
}

// chart_ still shows the cleared points, hence the full rebuild.
void ChromaticityPlot::ClearPoints() {
    points_.clear();
    MarkOverlayStale();
}

void ChromaticityPlot::SetQuadrangles(std::vector<Quadrangle> quadrangles) {
    quadrangles_ = std::move(quadrangles);
    MarkOverlayStale();
}

void ChromaticityPlot::SetViewOn(bool on) {
    if (on != viewOn_) {
        viewOn_ = on;
        MarkOverlayStale();
    }
}

void ChromaticityPlot::ZoomIn(XyPoint at) {
    if (const std::optional<ChartView> narrowed = ZoomedIn(view_, at)) {
        SetView(*narrowed);
    }
}

void ChromaticityPlot::ZoomOut(XyPoint at) {
    SetView(ZoomedOut(view_, at));
}

void ChromaticityPlot::ResetZoom() {
    SetView(kFullChartView);
}

void ChromaticityPlot::SetView(const ChartView& view) {
    if (view != view_) {
        view_ = view;
        MarkOverlayStale();
    }
}

void ChromaticityPlot::MarkOverlayStale() {
    overlayStale_ = true;
    throttle_.MarkDirty();
}

QRectF ChromaticityPlot::ChartRect() const {
    const QRectF scaled = PanelScale(kReferenceSize, size())
                              .Rect(kReferenceChart.x(), kReferenceChart.y(),
                                    kReferenceChart.width(), kReferenceChart.height());
    // Whole pixels, so the chart image lands on the screen unfiltered.
    const QPointF topLeft(std::round(scaled.left()), std::round(scaled.top()));
    const QPointF bottomRight(std::round(scaled.right()), std::round(scaled.bottom()));
    return {topLeft, bottomRight};
}

QPointF ChromaticityPlot::ToWidget(XyPoint p) const {
    return ChartMapping(view_, ChartRect()).ToPixel(p);
}

XyPoint ChromaticityPlot::ToChart(QPointF widgetPos) const {
    return ChartMapping(view_, ChartRect()).ToChart(widgetPos);
}

void ChromaticityPlot::UpdateChartImage() {
    const QRectF rect = ChartRect();
    const qreal dpr = devicePixelRatioF();
    // Device pixels of the chart: a 400 × 450 rect at ratio 1.5 gives 600 × 675.
    const QSize pixels = (rect.size() * dpr).toSize();
    const PanelScale scale(kReferenceSize, size());
    // chart_ is a copy of the old background, so a new background forces the overlay to be
    // rebuilt.
    if (background_.size() != pixels || background_.devicePixelRatio() != dpr ||
        backgroundView_ != view_) {
        background_ = RenderChart(view_, pixels, dpr, PanelFont(font(), scale, kMarkPixels));
        backgroundView_ = view_;
        overlayStale_ = true;
    }
    // With no change and no new points, chart_ stays as it is.
    if (!overlayStale_ && pointsDrawn_ == points_.size()) {
        return;
    }
    std::size_t from = pointsDrawn_;
    if (overlayStale_) {
        chart_ = background_.copy();
        from = 0;
    }
    // An empty chart rect gives a null image. overlayStale_ stays set, so the next update tries
    // again.
    if (chart_.isNull()) {
        return;
    }
    QPainter painter(&chart_);
    // While viewOn_ is false no points are painted, yet pointsDrawn_ still moves on. That is why
    // SetViewOn marks the overlay stale to bring them back.
    if (viewOn_) {
        DrawPoints(painter, from);
    }
    // The bins go over the points, so a dense cloud never hides an outline.
    const ChartMapping map(view_, QRectF(QPointF(0, 0), rect.size()));
    painter.setPen(QPen(Qt::black, std::max(1.0, std::round(scale.Uniform()))));
    painter.setBrush(Qt::NoBrush);
    // The quadrangles are painted on every update, incremental ones too, so they stay above points
    // just added.
    for (const Quadrangle& q : quadrangles_) {
        if (!Drawable(q)) {
            continue;
        }
        painter.drawPolygon(
            QPolygonF{map.ToPixel(q[0]), map.ToPixel(q[1]), map.ToPixel(q[2]), map.ToPixel(q[3])});
    }
    pointsDrawn_ = points_.size();
    overlayStale_ = false;
}

// Each point is a square of 2 × radius + 1 pixels around the pixel it falls in. The visible rect
// is widened by the radius so that a point just past an edge still paints its part inside.
void ChromaticityPlot::DrawPoints(QPainter& painter, std::size_t from) const {
    const QRectF rect = ChartRect();
    const ChartMapping map(view_, QRectF(QPointF(0, 0), rect.size()));
    const double radius = std::max(1.0, std::round(PanelScale(kReferenceSize, size()).Uniform()));
    const QRectF visible =
        QRectF(QPointF(0, 0), rect.size()).adjusted(-radius, -radius, radius, radius);
    for (std::size_t i = from; i < points_.size(); ++i) {
        const QPointF at = map.ToPixel(points_[i]);
        // Also keeps NaN and far-off points away from the painter's integer arithmetic.
        if (!visible.contains(at)) {
            continue;
        }
        painter.fillRect(QRectF(std::floor(at.x()) - radius, std::floor(at.y()) - radius,
                                2 * radius + 1, 2 * radius + 1),
                         Qt::black);
    }
}

void ChromaticityPlot::paintEvent(QPaintEvent*) {
    UpdateChartImage();
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QRectF chart = ChartRect();
    painter.drawImage(chart.topLeft(), chart_);
    painter.setPen(palette().color(QPalette::Dark));
    // Shifted up and left by one pixel so the frame lies just outside the image.
    painter.drawRect(chart.adjusted(-1, -1, 0, 0));
    DrawAxisLabels(painter);
    DrawReadout(painter);
}

void ChromaticityPlot::DrawAxisLabels(QPainter& painter) const {
    const PanelScale scale(kReferenceSize, size());
    painter.setFont(PanelFont(font(), scale, kLabelPixels));
    painter.setPen(palette().color(QPalette::WindowText));
    const QRectF chart = ChartRect();
    const double gap = scale.Y(4.0);
    const double labelHeight = painter.fontMetrics().height();

    const double xStep = ChartLabelStep(view_.x1 - view_.x0);
    // x labels run from the first step at or after x0 through x1 itself, each centred in a
    // 40-pixel box under its grid line.
    for (double x = std::ceil(view_.x0 / xStep - 1e-6) * xStep; x <= view_.x1 + 1e-6; x += xStep) {
        const double at = ToWidget({x, view_.y0}).x();
        painter.drawText(QRectF(at - 20, chart.bottom() + gap, 40, labelHeight), Qt::AlignCenter,
                         AxisLabel(x, xStep));
    }
    // The bottom y label would collide with the first x label; the x axis names that corner.
    const double yStep = ChartLabelStep(view_.y1 - view_.y0);
    // Starts one step above y0: with y0 at 0 and a step of 0.1, the first y label is 0.1.
    for (double y = std::floor(view_.y0 / yStep + 1e-6) * yStep + yStep; y <= view_.y1 + 1e-6;
         y += yStep) {
        const double at = ToWidget({view_.x0, y}).y();
        painter.drawText(QRectF(0, at - labelHeight / 2, chart.left() - 2, labelHeight),
                         Qt::AlignRight | Qt::AlignVCenter, AxisLabel(y, yStep));
    }
}

void ChromaticityPlot::DrawReadout(QPainter& painter) const {
    const PanelScale scale(kReferenceSize, size());
    painter.setFont(PanelFont(font(), scale, kReadoutPixels));
    painter.setPen(palette().color(QPalette::WindowText));
    const QRectF chart = ChartRect();
    const double lineHeight = painter.fontMetrics().height();
    QRectF line(chart.right() + scale.X(6.0), chart.top(), width() - chart.right() - scale.X(6.0),
                lineHeight);
    auto show = [&](const QString& text) {
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, text);
        line.translate(0, lineHeight);
    };
    // Lines stack downwards from the chart's top right. CCT and Duv appear only for a positive CCT
    // within kMaxReadoutDuv of the Planckian locus.
    if (hover_) {
        show(QStringLiteral("x  %1").arg(hover_->x, 0, 'f', 4));
        show(QStringLiteral("y  %1").arg(hover_->y, 0, 'f', 4));
        const CctDuv cct = CctFromXy(*hover_);
        if (cct.cct > 0.0 && std::abs(cct.duv) <= kMaxReadoutDuv) {
            show(QStringLiteral("CCT %1K").arg(cct.cct, 0, 'f', 0));
            show(QStringLiteral("Duv %1").arg(cct.duv, 0, 'f', 4));
        }
    }
    // The zoom figure sits on the chart's bottom line, showing Zoom() to three significant digits.
    if (view_ != kFullChartView) {
        line.moveTop(chart.bottom() - lineHeight);
        show(QStringLiteral("×%1").arg(Zoom(), 0, 'g', 3));
    }
}

void ChromaticityPlot::wheelEvent(QWheelEvent* event) {
    const QPointF position = event->position();
    // Outside the chart the event is ignored, which leaves it to the parent widget.
    if (!ChartRect().contains(position)) {
        event->ignore();
        return;
    }
    // The point under the mouse stays in place, so every notch zooms about the same point.
    const XyPoint at = ToChart(position);
    // Deltas add up across events, so a wheel sending 40 per step zooms on every third step.
    // Whatever is left over waits for the next event.
    wheelRemainder_ += event->angleDelta().y();
    for (; wheelRemainder_ >= kWheelStep; wheelRemainder_ -= kWheelStep) {
        ZoomIn(at);
    }
    for (; wheelRemainder_ <= -kWheelStep; wheelRemainder_ += kWheelStep) {
        ZoomOut(at);
    }
    RefreshIfDirty();
    event->accept();
}

void ChromaticityPlot::mouseMoveEvent(QMouseEvent* event) {
    const QPointF position = event->position();
    // update() repaints the readout with the new position.
    hover_ = ChartRect().contains(position) ? std::optional(ToChart(position)) : std::nullopt;
    update();
}

void ChromaticityPlot::leaveEvent(QEvent*) {
    hover_.reset();
    update();
}

void ChromaticityPlot::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        background_ = QImage();  // its marks use the font
        // A null background_ never matches the wanted size, so the next update renders it again
        // with the new font.
        throttle_.MarkDirty();
    }
    QWidget::changeEvent(event);
}

}  // namespace led
