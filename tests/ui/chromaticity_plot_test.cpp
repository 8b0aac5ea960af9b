/*
 * Exercises the chromaticity plot widget: the point list capped at the newest 3000, the mapping
 * between chart coordinates and pixels at two sizes, and mouse-wheel zoom about the cursor with
 * its span limit and resets. It also checks that non-finite or far-off data is dropped from the
 * drawing, the chart's background colours, the repaint rate and the screenshots. Wheel sends
 * synthetic wheel events, Near compares widget positions, and BinsAround builds a 2 × 2 grid of
 * bins. Snapshot and IsBlack read pixels back from rendered images.
 */
#include <QtTest>
#include <random>

#include "instruments/colorimetry/planck.h"
#include "instruments/colorimetry/tristimulus.h"
#include "plot_test_support.h"
#include "ui/chromaticity_chart.h"
#include "ui/chromaticity_plot.h"

namespace led::test {
// Signed notches of the mouse wheel, each at the chart point given.
struct WheelStep {
    // Positive notches zoom in and negative ones zoom out. x and y are chart coordinates, mapped
    // to pixels only when the step is applied.
    int notches;
    double x;
    double y;
};
using WheelSteps = std::vector<WheelStep>;
}  // namespace led::test
// These declarations let WheelSteps and ChartView serve as QTest data columns. Q_DECLARE_METATYPE
// has to be used at global scope, which is why the namespace is closed around it.
Q_DECLARE_METATYPE(led::test::WheelSteps)
Q_DECLARE_METATYPE(led::ChartView)

namespace led::test {
namespace {

// The chromaticity of the CIE D65 white point.
constexpr XyPoint kD65{0.3127, 0.3290};

// An angle delta of 120 is one wheel notch in Qt. sendEvent delivers the event synchronously, so
// the plot's view has already changed when Wheel returns.
void Wheel(ChromaticityPlot& plot, QPointF at, int notches) {
    QWheelEvent event(at, plot.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&plot, &event);
}

bool Near(QPointF a, QPointF b) {
    // Positions must agree to within a millionth of a pixel.
    return std::hypot(a.x() - b.x(), a.y() - b.y()) < 1e-6;
}

// Four bins in a 2 x 2 grid around a chromaticity.
std::vector<Quadrangle> BinsAround(XyPoint c) {
    const XyPoint along{0.015, 0.011};
    const XyPoint across{-0.006, 0.014};
    // corner(i, j) is c + i·along + j·across. The loops take i and j from −1 to 0, so the four
    // cells share c as a corner, and each cell lists its corners in order around it.
    auto corner = [&](double i, double j) {
        return XyPoint{c.x + i * along.x + j * across.x, c.y + i * along.y + j * across.y};
    };
    std::vector<Quadrangle> bins;
    for (int j = -1; j < 1; ++j) {
        for (int i = -1; i < 1; ++i) {
            bins.push_back(
                {corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), corner(i, j + 1)});
        }
    }
    return bins;
}

class ChromaticityPlotTest : public QObject {
    Q_OBJECT

  private slots:
    // After 3001 single appends the first point is dropped, so the front has x 2e-4. The batch of
    // 4500 then displaces every older point and keeps only its own last 3000, which start at point
    // 4500 − 3000 + 1 = 1501, y 1501e-4.
    void pointListKeepsTheNewest3000() {
        ChromaticityPlot plot;
        for (int i = 1; i <= 3001; ++i) {
            plot.AppendPoint({i * 1e-4, 0.3});
        }
        QCOMPARE(plot.Points().size(), std::size_t{3000});
        QCOMPARE(plot.Points().front().x, 2e-4);
        QCOMPARE(plot.Points().back().x, 3001e-4);

        std::vector<XyPoint> batch;
        for (int i = 1; i <= 4500; ++i) {
            batch.push_back({0.5, i * 1e-4});
        }
        plot.AppendPoints(batch);
        QCOMPARE(plot.Points().size(), std::size_t{3000});
        QCOMPARE(plot.Points().front().y, 1501e-4);
        plot.ClearPoints();
        QVERIFY(plot.Points().empty());
    }

    // At 300 pixels per unit of x and y the chart starts at (22, 15) and is 270 pixels high.
    void pointLandsOnItsPixel_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("pixel");
        // (0.25, 0.55) lands 0.25 × 300 = 75 px right of the chart's left edge and 0.55 × 300 =
        // 165 px above its bottom edge, which lies at 15 + 270.
        QTest::newRow("1280 x 768") << QSize(335, 308) << QPoint(22 + 75, 15 + 270 - 165);
        // At twice the size every figure doubles: the origin moves to (44, 30), the chart is 540
        // px high, and it has 600 px per unit.
        QTest::newRow("twice as large") << QSize(670, 616) << QPoint(44 + 150, 30 + 540 - 330);
    }
    void pointLandsOnItsPixel() {
        QFETCH(QSize, size);
        QFETCH(QPoint, pixel);
        ChromaticityPlot plot;
        plot.resize(size);
        plot.AppendPoint({0.25, 0.55});
        QVERIFY(Near(plot.ToWidget({0.25, 0.55}), pixel));
        QVERIFY(IsBlack(Snapshot(plot).pixel(pixel)));

        plot.SetViewOn(false);  // hides the points, not the chart
        // With the points hidden, the pixel shows the chart colour sampled at its centre, hence
        // the offset of half a pixel.
        QCOMPARE(Snapshot(plot).pixel(pixel), ChartColour(plot.ToChart(pixel + QPointF(0.5, 0.5))));
    }

    // One notch up at (0.3, 0.4) halves both spans about it; the point under the mouse, the
    // other points and the bins all follow the new view.
    void wheelZoomKeepsEverythingInStep() {
        ChromaticityPlot plot;
        plot.resize(ChromaticityPlot::kReferenceSize);
        plot.AppendPoint({0.25, 0.5});
        plot.SetQuadrangles({{{{0.2, 0.45}, {0.4, 0.45}, {0.4, 0.55}, {0.2, 0.55}}}});
        const QPointF mouse = plot.ToWidget({0.3, 0.4});
        // 22 + 0.3 × 300 = 112 and 15 + 270 − 0.4 × 300 = 165, so the full view starts at x 0 and
        // y 0.
        QVERIFY(Near(mouse, {112, 165}));

        Wheel(plot, mouse, 1);
        // Halving about (0.3, 0.4) from a full view of 0..0.8 by 0..0.9 gives x 0.3 − 0.3/2 = 0.15
        // and 0.3 + 0.5/2 = 0.55, and y 0.4 − 0.4/2 = 0.2 and 0.4 + 0.5/2 = 0.65.
        const ChartView expected{0.15, 0.55, 0.2, 0.65};
        QVERIFY(std::abs(plot.View().x0 - expected.x0) < 1e-12);
        QVERIFY(std::abs(plot.View().x1 - expected.x1) < 1e-12);
        QVERIFY(std::abs(plot.View().y0 - expected.y0) < 1e-12);
        QVERIFY(std::abs(plot.View().y1 - expected.y1) < 1e-12);
        // The zoom is the full span over the current span, here 0.8 / 0.4.
        QCOMPARE(plot.Zoom(), 2.0);
        // The chart point under the mouse stays on the same pixel after the zoom.
        QVERIFY(Near(plot.ToWidget({0.3, 0.4}), mouse));

        const QImage image = Snapshot(plot);
        QVERIFY(IsBlack(image.pixel(22 + 60, 15 + 90)));  // (0.25, 0.5) at 600 px per unit
        // The bin's lower edge (y 0.45) crosses x 0.3 at 15 + 270 - 150 = 135.
        QVERIFY(IsBlack(image.pixel(112 + 5, 135)) || IsBlack(image.pixel(112 + 5, 134)));
        // Five pixels below the edge, which is outside the bin, nothing is black, so the edge is
        // drawn as a thin line.
        QVERIFY(!IsBlack(image.pixel(112 + 5, 140)));
    }

    void wheelZoomLimits_data() {
        QTest::addColumn<WheelSteps>("steps");
        QTest::addColumn<ChartView>("view");
        // About (0.4, 0.45), x goes from 0..0.8 to 0.2..0.6 and then to 0.3..0.5, a span of 0.2,
        // while y goes to 0.225..0.675 and then 0.3375..0.5625. Since three notches end in the
        // same view, the view stops at this span.
        QTest::newRow("two notches up reach the 0.2 span")
            << WheelSteps{{2, 0.4, 0.45}} << ChartView{0.3, 0.5, 0.3375, 0.5625};
        QTest::newRow("a third notch is refused")
            << WheelSteps{{3, 0.4, 0.45}} << ChartView{0.3, 0.5, 0.3375, 0.5625};
        QTest::newRow("down at the same point comes back")
            << WheelSteps{{2, 0.3, 0.3}, {-2, 0.3, 0.3}} << kFullChartView;
        // One notch up at (0.2, 0.2) gives x 0.1..0.5. Doubling about x 0.45 would start at 0.45 −
        // 0.35 × 2 = −0.25, so the view returns to the full chart instead.
        QTest::newRow("down that would pass x 0 resets")
            << WheelSteps{{1, 0.2, 0.2}, {-1, 0.45, 0.2}} << kFullChartView;
        // Two notches up at (0.6, 0.7) give x 0.45..0.65. Doubling about 0.46 would end at 0.46 +
        // 0.19 × 2 = 0.84, past the full view's 0.8, so the view resets.
        QTest::newRow("down that would pass the chart's far edge resets")
            << WheelSteps{{2, 0.6, 0.7}, {-1, 0.46, 0.53}} << kFullChartView;
        QTest::newRow("down inside the chart widens by two")
            << WheelSteps{{2, 0.4, 0.45}, {-1, 0.4, 0.45}} << ChartView{0.2, 0.6, 0.225, 0.675};
        QTest::newRow("down at the full view changes nothing")
            << WheelSteps{{-1, 0.4, 0.45}} << kFullChartView;
    }
    void wheelZoomLimits() {
        QFETCH(WheelSteps, steps);
        QFETCH(ChartView, view);
        ChromaticityPlot plot;
        plot.resize(ChromaticityPlot::kReferenceSize);
        for (const WheelStep& step : steps) {
            // ToWidget uses the view left by the previous step, so each step's chart point is
            // placed under the mouse as the view stands at that moment.
            Wheel(plot, plot.ToWidget({step.x, step.y}), step.notches);
        }
        const ChartView& got = plot.View();
        // On failure the message prints the view actually reached.
        QVERIFY2(
            std::abs(got.x0 - view.x0) < 1e-9 && std::abs(got.x1 - view.x1) < 1e-9 &&
                std::abs(got.y0 - view.y0) < 1e-9 && std::abs(got.y1 - view.y1) < 1e-9,
            qPrintable(
                QStringLiteral("%1..%2, %3..%4").arg(got.x0).arg(got.x1).arg(got.y0).arg(got.y1)));
    }

    void wheelOutsideTheChartDoesNotZoom() {
        ChromaticityPlot plot;
        plot.resize(ChromaticityPlot::kReferenceSize);
        Wheel(plot, {300, 100}, 1);  // the read-out margin right of the chart
        Wheel(plot, {10, 300}, 1);   // the corner under the axis labels
        // The view is still the full chart after both wheel events.
        QCOMPARE(plot.View(), kFullChartView);
    }

    // Values from a broken bin table or target file: nothing far off is drawn, nothing crashes.
    void farOffPointsAndBinsAreLeftOut() {
        ChromaticityPlot plot;
        plot.resize(ChromaticityPlot::kReferenceSize);
        // This image is taken before any point or bin is added, as the reference for "nothing
        // drawn".
        const QImage clean = Snapshot(plot);
        const double nan = std::nan("");
        const double huge = 1e300;
        for (XyPoint p : {XyPoint{nan, 0.3}, XyPoint{0.3, -huge}, XyPoint{huge, huge},
                          XyPoint{-0.5, 0.3}, XyPoint{0.3, 1.5}}) {
            plot.AppendPoint(p);
        }
        plot.SetQuadrangles({{{{0.1, 0.1}, {nan, 0.1}, {0.2, 0.2}, {0.1, 0.2}}},
                             {{{0.1, 0.1}, {huge, 0.1}, {0.2, huge}, {0.1, 0.2}}}});
        QCOMPARE(Snapshot(plot), clean);
        // The off-chart points are still kept in the list; only the drawing omits them.
        QCOMPARE(plot.Points().size(), std::size_t{5});
    }

    void chartColours() {
        const QRgb white = ChartColour(kD65);
        QVERIFY(qRed(white) > 235 && qGreen(white) > 235 && qBlue(white) > 235);

        // Just inside the locus at 520 nm, towards the white point.
        const XyPoint locus520 = SpectralLocusPoint(520);
        QVERIFY(std::abs(locus520.x - 0.0743) < 0.001 && std::abs(locus520.y - 0.8338) < 0.001);
        // The sample sits 1% of the way from the 520 nm locus point towards D65, so it stays
        // inside the locus.
        const QRgb green = ChartColour(
            {locus520.x + 0.01 * (kD65.x - locus520.x), locus520.y + 0.01 * (kD65.y - locus520.y)});
        QVERIFY(qGreen(green) > 200 && qGreen(green) > qRed(green) + 100 &&
                qGreen(green) > qBlue(green) + 60);

        // Beyond the locus, below the purple line, and right of 700 nm.
        for (XyPoint outside : {XyPoint{0.01, 0.3}, XyPoint{0.4, 0.05}, XyPoint{0.75, 0.3}}) {
            QCOMPARE(ChartColour(outside), kChartOutsideColour);
        }

        ChromaticityPlot plot;
        plot.resize(ChromaticityPlot::kReferenceSize);
        const QImage image = Snapshot(plot);
        for (XyPoint p : {XyPoint{0.65, 0.75}, XyPoint{0.25, 0.55}, XyPoint{0.55, 0.33}}) {
            const QPointF at = plot.ToWidget(p);
            // Truncating gives the pixel that contains the point, and the chart colour is compared
            // at that pixel's centre.
            const QPoint pixel(static_cast<int>(at.x()), static_cast<int>(at.y()));
            QCOMPARE(image.pixel(pixel), ChartColour(plot.ToChart(pixel + QPointF(0.5, 0.5))));
        }
        // toPoint rounds instead of truncating. Either way the pixel at (0.65, 0.75) lies beyond
        // the locus, so it shows the outside colour.
        QCOMPARE(image.pixel(plot.ToWidget({0.65, 0.75}).toPoint()), kChartOutsideColour);
    }

    void settersRepaintAtMost25TimesASecond() {
        ChromaticityPlot plot;
        plot.resize(ChromaticityPlot::kReferenceSize);
        CheckPaintRateWhileFeeding(plot, [&](int led) {
            // Each call appends one point, moved 1e-5 further along x for each LED index.
            plot.AppendPoint({0.3 + led * 1e-5, 0.33});
        });
    }

    void screenshots() {
        ChromaticityPlot plot;
        const XyPoint centre = UvToXy(PlanckianUv(5000.0));
        // A fixed seed makes the 400 scattered points, and so the screenshots, the same on every
        // run.
        std::mt19937 random(5000);
        std::normal_distribution<double> spread(0.0, 0.007);
        for (int i = 0; i < 400; ++i) {
            plot.AppendPoint({centre.x + spread(random), centre.y + spread(random)});
        }
        plot.SetQuadrangles(BinsAround(centre));
        plot.resize(ChromaticityPlot::kReferenceSize);
        SaveScreenshot(plot, "chromaticity_1280x768");
        plot.resize(502, 433);
        SaveScreenshot(plot, "chromaticity_1920x1080");

        plot.resize(ChromaticityPlot::kReferenceSize);
        const QPointF mouse = plot.ToWidget(centre);
        // Two notches up zoom by 4 about the centre. The mouse then moves 10 px right and 8 px up
        // so that the read-out is in the last screenshot.
        Wheel(plot, mouse, 2);
        QMouseEvent move(QEvent::MouseMove, mouse + QPointF(10, -8), plot.mapToGlobal(mouse),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&plot, &move);
        SaveScreenshot(plot, "chromaticity_zoom4_readout");
    }
};

}  // namespace

// Runs every slot of the test object with the given command-line arguments and returns
// QTest::qExec's result, which is zero only when all tests pass.
int RunChromaticityPlotTests(int argc, char** argv) {
    ChromaticityPlotTest test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace led::test

#include "chromaticity_plot_test.moc"
