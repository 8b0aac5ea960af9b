/*
 * Draws the chromaticity chart as an image. The area inside the spectral locus is filled pixel by
 * pixel with an approximate colour of each chromaticity. A grid, the spectral locus with
 * wavelength marks and the Planckian locus with temperature marks are then drawn over it. The
 * locus point lists and the channel table are built on first use and kept in function statics.
 * RenderChart drives the drawing, and InsideSpectralLocus and ChartColour test single points by
 * the same crossing rule the fill uses.
 */
#include "ui/chromaticity_chart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "instruments/colorimetry/cie_tables.h"
#include "instruments/colorimetry/planck.h"
#include "instruments/colorimetry/tristimulus.h"

namespace led {
namespace {

constexpr std::array kWavelengthMarksNm{460, 480, 490, 500, 510, 520, 540, 560, 580, 600, 620, 700};
constexpr std::array kTemperatureMarksK{2000.0, 3000.0, 4000.0, 6500.0, 10000.0};
constexpr double kLabelAboveBelowK = 3500.0;
constexpr double kPlanckianFirstK = 1000.0;
constexpr double kPlanckianLastK = 25000.0;
// Share of white mixed into the gamut colours.
constexpr double kDesaturation = 0.18;
const QColor kLocusPen(40, 40, 40);
const QColor kGridPen(0, 0, 0, 40);

// Linear sRGB from XYZ (IEC 61966-2-1, D65 white).
constexpr std::array<std::array<double, 3>, 3> kXyzToLinearSrgb{{
    {3.2406, -1.5372, -0.4986},
    {-0.9689, 1.8758, 0.0415},
    {0.0557, -0.2040, 1.0570},
}};

double SrgbGamma(double linear) {
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

// A channel of 0..1 (linear, relative to the brightest) as shown: gamma and the share of white,
// tabulated because the chart needs three per pixel. Steps of 1/4096 stay below one level of 255.
constexpr int kChannelSteps = 4096;
// The table is built on the first call, and a channel is clamped to 0..1 and rounded to the
// nearest of 4097 entries. Each entry is gamma-coded and then mixed with 18 % white. So 0 maps to
// round(255 × 0.18) = 46 and 1 maps to 255, and no channel is shown darker than 46.
int ShownChannel(double relative) {
    static const std::array<std::uint8_t, kChannelSteps + 1> table = [] {
        std::array<std::uint8_t, kChannelSteps + 1> levels{};
        for (int i = 0; i <= kChannelSteps; ++i) {
            const double shown = SrgbGamma(static_cast<double>(i) / kChannelSteps);
            levels[i] = static_cast<std::uint8_t>(
                std::lround(255.0 * (shown + (1.0 - shown) * kDesaturation)));
        }
        return levels;
    }();
    return table[static_cast<std::size_t>(
        std::lround(std::clamp(relative, 0.0, 1.0) * kChannelSteps))];
}

XyPoint PlanckianXy(double kelvin) {
    return UvToXy(PlanckianUv(kelvin));
}

const std::vector<XyPoint>& PlanckianLocus() {
    static const std::vector<XyPoint> locus = [] {
        std::vector<XyPoint> points;
        // Temperatures rise by 2 % per point from 1000 K, giving about 160 points below 25000 K.
        // 25000 K itself is then appended so the curve ends exactly there.
        for (double k = kPlanckianFirstK; k < kPlanckianLastK; k *= 1.02) {
            points.push_back(PlanckianXy(k));
        }
        points.push_back(PlanckianXy(kPlanckianLastK));
        return points;
    }();
    return locus;
}

// Where the locus, closed by the purple line, crosses the horizontal line at y; sorted.
void LocusCrossings(double y, std::vector<double>& xs) {
    xs.clear();
    const std::vector<XyPoint>& locus = SpectralLocus();
    // Edge i runs to point i + 1, and the last edge, back to point 0, is the purple line. The
    // half-open test skips horizontal edges, whose b.y - a.y would be 0. It also counts a vertex
    // lying exactly on y with only one of its edges where the locus passes through it.
    for (std::size_t i = 0; i < locus.size(); ++i) {
        const XyPoint& a = locus[i];
        const XyPoint& b = locus[(i + 1) % locus.size()];
        if ((a.y > y) != (b.y > y)) {
            xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
        }
    }
    std::sort(xs.begin(), xs.end());
}

// Each row is sampled at its pixel centre. The row's crossings are found once, then columns go
// left to right counting the crossings passed, and an odd count means inside (the even-odd rule).
// This costs one pass over the locus per row rather than one per pixel.
void FillGamut(QImage& image, const ChartMapping& device) {
    std::vector<double> crossings;
    for (int row = 0; row < image.height(); ++row) {
        const double y = device.ToChart({0.0, row + 0.5}).y;
        LocusCrossings(y, crossings);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        std::size_t passed = 0;
        for (int column = 0; column < image.width(); ++column) {
            const double x = device.ToChart({column + 0.5, 0.0}).x;
            while (passed < crossings.size() && crossings[passed] <= x) {
                ++passed;
            }
            line[column] = passed % 2 == 1 ? GamutColour({x, y}) : kChartOutsideColour;
        }
    }
}

QPointF Unit(QPointF v) {
    const double length = std::hypot(v.x(), v.y());
    return length > 0.0 ? v / length : QPointF(0.0, 1.0);
}

// A mark across a curve at `at` with its label beyond the tick on the side `normal` points to;
// a label that would leave the chart goes to the other side, or is left out when neither fits.
void DrawMark(QPainter& painter, const QRectF& chart, QPointF at, QPointF normal, double tick,
              const QString& label) {
    // The tick reaches `tick` pixels to both sides of the curve. The label's centre sits tick + 2
    // pixels out plus half its box along the normal, and only a box lying wholly inside `chart` is
    // drawn.
    painter.drawLine(at - normal * tick, at + normal * tick);
    const QFontMetricsF metrics(painter.font());
    const QSizeF size(metrics.horizontalAdvance(label), metrics.height());
    for (const QPointF side : {normal, -normal}) {
        const QPointF centre = at + side * (tick + 2.0) +
                               QPointF(side.x() * size.width() / 2, side.y() * size.height() / 2);
        const QRectF box(centre - QPointF(size.width() / 2, size.height() / 2), size);
        if (chart.contains(box)) {
            painter.drawText(box, Qt::AlignCenter, label);
            return;
        }
    }
}

void DrawGrid(QPainter& painter, const ChartMapping& map) {
    const ChartView& view = map.View();
    painter.setPen(QPen(kGridPen, 0));
    const double xStep = ChartLabelStep(view.x1 - view.x0);
    // Lines fall on multiples of the step, from the first at or after x0 up to just before x1. The
    // 1e-6 stops a rounded multiple at an edge from shifting by a step. A zero-width pen draws one
    // cosmetic pixel at any scale.
    for (double x = std::ceil(view.x0 / xStep - 1e-6) * xStep; x < view.x1 - 1e-6; x += xStep) {
        painter.drawLine(map.ToPixel({x, view.y0}), map.ToPixel({x, view.y1}));
    }
    const double yStep = ChartLabelStep(view.y1 - view.y0);
    for (double y = std::ceil(view.y0 / yStep - 1e-6) * yStep; y < view.y1 - 1e-6; y += yStep) {
        painter.drawLine(map.ToPixel({view.x0, y}), map.ToPixel({view.x1, y}));
    }
}

void DrawSpectralLocus(QPainter& painter, const ChartMapping& map) {
    QPolygonF outline;
    for (const XyPoint& p : SpectralLocus()) {
        outline << map.ToPixel(p);
    }
    painter.setPen(QPen(kLocusPen, 1.2));
    painter.setBrush(Qt::NoBrush);
    // drawPolygon closes the outline, which draws the purple line.
    painter.drawPolygon(outline);

    // The normal is turned away from the equal-energy white at 1/3, 1/3, so wavelength labels sit
    // outside the horseshoe. `along` spans 1 nm either side of the mark, in pixels.
    const QPointF white = map.ToPixel({1.0 / 3.0, 1.0 / 3.0});
    for (int nm : kWavelengthMarksNm) {
        const QPointF at = map.ToPixel(SpectralLocusPoint(nm));
        const QPointF along =
            map.ToPixel(SpectralLocusPoint(nm + 1)) - map.ToPixel(SpectralLocusPoint(nm - 1));
        QPointF normal = Unit({-along.y(), along.x()});
        if (QPointF::dotProduct(normal, at - white) < 0) {
            normal = -normal;
        }
        DrawMark(painter, map.Pixels(), at, normal, 4.0, QString::number(nm));
    }
}

void DrawPlanckianLocus(QPainter& painter, const ChartMapping& map) {
    QPolygonF curve;
    for (const XyPoint& p : PlanckianLocus()) {
        curve << map.ToPixel(p);
    }
    painter.setPen(QPen(kLocusPen, 1.0));
    painter.drawPolyline(curve);
    for (double kelvin : kTemperatureMarksK) {
        const QPointF at = map.ToPixel(PlanckianXy(kelvin));
        const QPointF along =
            map.ToPixel(PlanckianXy(kelvin * 0.98)) - map.ToPixel(PlanckianXy(kelvin * 1.02));
        QPointF normal = Unit({-along.y(), along.x()});
        // Warm marks label above the locus and the others below, so that the closely spaced
        // labels of 2000 K to 4000 K do not run into one another.
        if ((normal.y() < 0) != (kelvin < kLabelAboveBelowK)) {
            normal = -normal;
        }
        DrawMark(painter, map.Pixels(), at, normal, 3.0, QString::number(kelvin, 'f', 0) + "K");
    }
}

}  // namespace

const std::vector<XyPoint>& SpectralLocus() {
    static const std::vector<XyPoint> locus = [] {
        std::vector<XyPoint> points;
        const auto& cmf = cie::kCmf;
        for (std::size_t k = 0; k < cmf[0].size(); ++k) {
            points.push_back(ChromaticityXy({cmf[0][k], cmf[1][k], cmf[2][k]}));
        }
        return points;
    }();
    return locus;
}

// Wavelengths outside the table clamp to its ends, so the nm - 1 and nm + 1 looked up for a mark
// stay valid. kLocusFirstNm is index 0.
XyPoint SpectralLocusPoint(int wavelength_nm) {
    const std::vector<XyPoint>& locus = SpectralLocus();
    const int last = kLocusFirstNm + static_cast<int>(locus.size()) - 1;
    return locus[std::clamp(wavelength_nm, kLocusFirstNm, last) - kLocusFirstNm];
}

bool InsideSpectralLocus(XyPoint p) {
    std::vector<double> crossings;
    LocusCrossings(p.y, crossings);
    return std::count_if(crossings.begin(), crossings.end(), [&](double x) { return x <= p.x; }) %
               2 ==
           1;
}

// The chromaticity becomes XYZ with Y = 1, so X = x / y and Z = (1 - x - y) / y. It then goes
// through the sRGB matrix with negatives cut to 0, and is divided by its largest channel. For x =
// y = 1/3, XYZ is (1, 1, 1), linear RGB is about (1.205, 0.948, 0.909), and the normalised result
// is (1, 0.787, 0.754). The `!(... > 0)` tests also send NaN, a y of 0 or below, and an all-zero
// result to the outside colour.
QRgb GamutColour(XyPoint p) {
    if (!(p.y > 0.0)) {
        return kChartOutsideColour;
    }
    const std::array<double, 3> xyz{p.x / p.y, 1.0, (1.0 - p.x - p.y) / p.y};
    std::array<double, 3> rgb{};
    for (std::size_t c = 0; c < 3; ++c) {
        for (std::size_t k = 0; k < 3; ++k) {
            rgb[c] += kXyzToLinearSrgb[c][k] * xyz[k];
        }
        rgb[c] = std::max(rgb[c], 0.0);
    }
    const double brightest = std::max({rgb[0], rgb[1], rgb[2]});
    if (!(brightest > 0.0)) {
        return kChartOutsideColour;
    }
    return qRgb(ShownChannel(rgb[0] / brightest), ShownChannel(rgb[1] / brightest),
                ShownChannel(rgb[2] / brightest));
}

QRgb ChartColour(XyPoint p) {
    return InsideSpectralLocus(p) ? GamutColour(p) : kChartOutsideColour;
}

// The full spans 0.8 and 0.9 and the once-halved 0.4 and 0.45 get 0.1. The twice-halved 0.2 and
// 0.225 get 0.05.
double ChartLabelStep(double span) {
    return span > 0.3 ? 0.1 : 0.05;
}

// A null image, as for an empty size, comes back unpainted. The gamut is filled in device pixels
// first. Once the ratio is set the painter works in logical pixels, so the drawing mapping uses
// the pixel size divided by the ratio.
QImage RenderChart(const ChartView& view, QSize pixels, qreal devicePixelRatio,
                   const QFont& markFont) {
    QImage image(pixels, QImage::Format_RGB32);
    if (image.isNull()) {
        return image;
    }
    FillGamut(image, ChartMapping(view, QRectF(QPointF(0, 0), QSizeF(pixels))));
    image.setDevicePixelRatio(devicePixelRatio);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(markFont);
    const ChartMapping map(view, QRectF(QPointF(0, 0), QSizeF(pixels) / devicePixelRatio));
    DrawGrid(painter, map);
    DrawSpectralLocus(painter, map);
    DrawPlanckianLocus(painter, map);
    return image;
}

}  // namespace led
