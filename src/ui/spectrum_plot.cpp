/*
 * Draws the chips' relative spectra into a cached image, which each paint copies to the widget.
 * The setters store their input, mark the image stale and notify the repaint throttle. paintEvent
 * renders again only when the image is stale or no longer matches the widget's size or pixel
 * ratio. Render paints the area with grid, ticks and curves, then the axis labels, then the peak
 * field and legend, all in reference coordinates scaled to the real size.
 */
#include "ui/spectrum_plot.h"

#include <QEvent>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "common/printf.h"
#include "ui/panel_scale.h"

namespace led {
namespace {

// Drawing-area coordinates of the reference layout: 150 nm at x 0 and 900 nm at 360; zero at
// y 256 and the peak at y 6.
double AreaX(double wavelength_nm) {
    // Linear map from wavelength to reference x: 150 nm gives 0.48 × 150 − 72 = 0, 500 nm gives
    // 168, and 900 nm gives 360, just inside the area's width of 365.
    return 0.48 * wavelength_nm - 72.0;
}
// Zero sits at y 256 and full scale rises 250 above it, so 100 % lands at y 6 and 20 % at y 206.
constexpr double kZeroY = 256.0;
constexpr double kFullScale = 250.0;
constexpr double kLabelPixels = 11.0;
// Curve points are clamped to at most this far outside the area, so huge values stay just past the
// clip edge.
constexpr double kBeyond = 10.0;
// The panel to the right of the drawing area holds the peak field and the legend.
constexpr QRectF kPeakCaption{410, 14, 90, 16};
constexpr QRectF kPeakField{410, 32, 90, 22};
// Legend rows start at y 70, and each drawn chip moves the next row 20 units lower.
constexpr double kLegendTop = 70.0;
constexpr double kLegendStep = 20.0;

const QColor kGridColour(70, 70, 70);
const std::array<QColor, SpectrumPlot::kChips> kChipColours{QColor(50, 120, 255), QColor(0, 215, 0),
                                                            QColor(255, 50, 50)};

}  // namespace

// Clamping keeps the lookup in range: chip −1 gets blue and chip 5 gets red.
QColor SpectrumPlot::ChipColour(int chip) {
    return kChipColours[std::clamp(chip, 0, kChips - 1)];
}

SpectrumPlot::SpectrumPlot(QWidget* parent) : QWidget(parent), throttle_(this) {
    // The cached image covers every pixel, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SpectrumPlot::SetChipSpectrum(int chip, std::span<const float> wavelengthsNm,
                                   std::span<const float> values, double peak) {
    if (chip < 0 || chip >= kChips) {
        return;
    }
    Curve& curve = curves_[chip];
    curve.samples.clear();
    // Only as many pairs as the shorter span holds are read. A sample with a non-finite wavelength
    // is dropped: wavelengths {400, NaN, 500} with values {1, 2, inf} keep (400, 1) and (500, 0).
    const std::size_t count = std::min(wavelengthsNm.size(), values.size());
    for (std::size_t i = 0; i < count; ++i) {
        // A sample the spectrometer could not give (NaN, inf) draws at zero.
        const double value = std::isfinite(values[i]) ? values[i] : 0.0;
        if (std::isfinite(wavelengthsNm[i])) {
            curve.samples.emplace_back(wavelengthsNm[i], value);
        }
    }
    curve.peak = peak;
    MarkDirty();
}

void SpectrumPlot::SetChipsDrawn(std::array<bool, kChips> drawn) {
    drawn_ = drawn;
    MarkDirty();
}

void SpectrumPlot::SetViewOn(bool on) {
    viewOn_ = on;
    MarkDirty();
}

QString SpectrumPlot::PeakText() const {
    if (!viewOn_) {
        return {};
    }
    // Searching down from chip 2 makes the highest drawn chip win: with chips 0 and 1 drawn, chip
    // 1's peak shows, e.g. 1234.56 as "1234.6". The peak's sign is not checked here.
    for (int chip = kChips - 1; chip >= 0; --chip) {
        if (drawn_[chip]) {
            return QString::fromStdString(Printf("%0.1f", curves_[chip].peak));
        }
    }
    return {};
}

void SpectrumPlot::MarkDirty() {
    stale_ = true;
    throttle_.MarkDirty();
}

QRectF SpectrumPlot::AreaRect() const {
    const QRectF scaled = PanelScale(kReferenceSize, size())
                              .Rect(kReferenceArea.x(), kReferenceArea.y(), kReferenceArea.width(),
                                    kReferenceArea.height());
    return {QPointF(std::round(scaled.left()), std::round(scaled.top())),
            QPointF(std::round(scaled.right()), std::round(scaled.bottom()))};
}

void SpectrumPlot::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    // The image is sized in device pixels: a 510 × 308 widget at ratio 2 needs 1020 × 616, so a
    // resize or a change of screen also forces a render.
    if (stale_ || image_.size() != size() * dpr || image_.devicePixelRatio() != dpr) {
        Render();
    }
    QPainter(this).drawImage(0, 0, image_);
}

void SpectrumPlot::changeEvent(QEvent* event) {
    // Labels use the widget font and fills use palette colours, so either change invalidates the
    // cached image.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        MarkDirty();
    }
    QWidget::changeEvent(event);
}

void SpectrumPlot::Render() {
    const qreal dpr = devicePixelRatioF();
    image_ = QImage(size() * dpr, QImage::Format_RGB32);
    image_.setDevicePixelRatio(dpr);
    image_.fill(palette().color(QPalette::Window));
    stale_ = false;
    // A widget with zero width or height gives a null image, which cannot be painted on, so
    // drawing stops after the fill.
    if (image_.isNull()) {
        return;
    }
    QPainter painter(&image_);
    DrawArea(painter);
    DrawLabels(painter);
    DrawPeakField(painter);
}

void SpectrumPlot::DrawArea(QPainter& painter) const {
    const QRectF area = AreaRect();
    const PanelScale scale(kReferenceSize, size());
    const double sx = area.width() / kReferenceArea.width();
    const double sy = area.height() / kReferenceArea.height();
    auto at = [&](double x, double y) { return area.topLeft() + QPointF(x * sx, y * sy); };
    const double pen = std::max(1.0, std::round(scale.Uniform()));

    painter.fillRect(area, Qt::black);
    // save/restore keeps the clip and the antialiasing hint from reaching the labels and peak
    // field drawn later.
    painter.save();
    painter.setClipRect(area);
    // A dim grid through the ticks makes the curves readable without competing with them.
    painter.setPen(QPen(kGridColour, 1.0, Qt::DotLine));
    for (int nm = 200; nm <= 900; nm += 100) {
        painter.drawLine(at(AreaX(nm), 0.0), at(AreaX(nm), 255.0));
    }
    // Grid lines start at x 3, right of the 3-unit ticks on the left edge.
    for (int percent = 20; percent <= 100; percent += 20) {
        const double y = kZeroY - percent * kFullScale / 100.0;
        painter.drawLine(at(3.0, y), at(kReferenceArea.width(), y));
    }
    painter.setPen(QPen(Qt::white, pen, Qt::SolidLine, Qt::FlatCap));
    for (int nm = 200; nm <= 900; nm += 100) {
        painter.drawLine(at(AreaX(nm), 255.0), at(AreaX(nm), 260.0));
    }
    for (int percent = 0; percent <= 100; percent += 20) {
        const double y = kZeroY - percent * kFullScale / 100.0;
        painter.drawLine(at(0.0, y), at(3.0, y));
    }

    if (viewOn_) {
        painter.setRenderHint(QPainter::Antialiasing);
        for (int chip = 0; chip < kChips; ++chip) {
            const Curve& curve = curves_[chip];
            // The negated test also rejects a NaN peak, and it keeps a zero peak out of the
            // division below.
            if (!drawn_[chip] || !(curve.peak > 0.0) || !std::isfinite(curve.peak)) {
                continue;
            }
            QPolygonF line;
            line.reserve(static_cast<qsizetype>(curve.samples.size()));
            for (const QPointF& s : curve.samples) {
                // Far-off samples are pulled in just beyond the area, where the clip hides them.
                const double x =
                    std::clamp(AreaX(s.x()), -kBeyond, kReferenceArea.width() + kBeyond);
                const double y = std::clamp(kZeroY - s.y() * kFullScale / curve.peak, -kBeyond,
                                            kReferenceArea.height() + kBeyond);
                line << at(x, y);
            }
            painter.setPen(QPen(ChipColour(chip), pen));
            painter.drawPolyline(line);
        }
    }
    painter.restore();
}

void SpectrumPlot::DrawLabels(QPainter& painter) const {
    const QRectF area = AreaRect();
    const PanelScale scale(kReferenceSize, size());
    const double sx = area.width() / kReferenceArea.width();
    const double sy = area.height() / kReferenceArea.height();
    painter.setFont(PanelFont(font(), scale, kLabelPixels));
    painter.setPen(palette().color(QPalette::WindowText));
    const double height = painter.fontMetrics().height();
    const double top = area.bottom() + scale.Y(4.0);

    auto xLabel = [&](int nm) {
        // Each label is centred on its tick in a 40-pixel box. 150 nm is labelled separately
        // because the tick loop starts at 200.
        const double x = area.left() + AreaX(nm) * sx;
        painter.drawText(QRectF(x - 20, top, 40, height), Qt::AlignCenter, QString::number(nm));
    };
    xLabel(150);
    for (int nm = 200; nm <= 900; nm += 100) {
        xLabel(nm);
    }
    painter.drawText(QRectF(area.left(), top + height, area.width(), height), Qt::AlignCenter,
                     QStringLiteral("波长 (nm)"));

    for (int percent = 0; percent <= 100; percent += 20) {
        const double y = area.top() + (kZeroY - percent * kFullScale / 100.0) * sy;
        painter.drawText(QRectF(0, y - height / 2, area.left() - scale.X(4.0), height),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(percent));
    }
}

void SpectrumPlot::DrawPeakField(QPainter& painter) const {
    const PanelScale scale(kReferenceSize, size());
    painter.setFont(PanelFont(font(), scale, kLabelPixels));
    painter.setPen(palette().color(QPalette::WindowText));
    auto rect = [&](const QRectF& r) { return scale.Rect(r.x(), r.y(), r.width(), r.height()); };

    painter.drawText(rect(kPeakCaption), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("峰值"));
    const QRectF field = rect(kPeakField);
    painter.fillRect(field, palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Dark));
    // The outline is one pixel smaller than the fill, so it stays inside it.
    painter.drawRect(field.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(field.adjusted(scale.X(4), 0, -scale.X(4), 0),
                     Qt::AlignRight | Qt::AlignVCenter, PeakText());

    if (!viewOn_) {
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    double y = kLegendTop;
    // Only drawn chips take a row, so there are no gaps: with chips 0 and 2 drawn, C1 sits at y 70
    // and C3 at y 90.
    for (int chip = 0; chip < kChips; ++chip) {
        if (!drawn_[chip]) {
            continue;
        }
        const QRectF row = rect({kPeakCaption.x(), y, kPeakCaption.width(), 16});
        painter.setPen(QPen(ChipColour(chip), std::max(2.0, 2 * scale.Uniform())));
        painter.drawLine(QPointF(row.left(), row.center().y()),
                         QPointF(row.left() + scale.X(24), row.center().y()));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(row.adjusted(scale.X(30), 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("C%1").arg(chip + 1));
        y += kLegendStep;
    }
}

}  // namespace led
