/*
 * Checks the spectrum panel by counting pixels of the colour that belongs to each chip: blue for
 * chip 0, green for chip 1 and red for chip 2. Fill gives each chip one band at the reference
 * size. ChipPixels counts that chip's pixels inside the reference drawing area. The slots cover
 * the view switch, which chips are drawn, bad or extreme samples, the peak text, where the curve's
 * top lands at two sizes and the repaint rate, and they save screenshots. Positions follow the
 * mapping x = 35 + 0.48 nm - 72, with the area's top at y 12.
 */
#include <QtTest>

#include "plot_test_support.h"
#include "ui/spectrum_plot.h"

namespace led::test {
using Drawn = std::array<bool, SpectrumPlot::kChips>;
}  // namespace led::test
// Registering the array type lets it serve as a column in the QTest data rows.
Q_DECLARE_METATYPE(led::test::Drawn)

namespace led::test {
namespace {

// A curve pixel of a chip: its colour clearly dominates the other two channels.
bool OfChip(QRgb p, int chip) {
    // The channels are ordered so that the chip index picks its colour. For chip 0 and a pixel
    // with red 40, green 50 and blue 200, others is 50; 200 > 90 and 200 > 110, so the pixel
    // counts.
    const int c[3] = {qBlue(p), qGreen(p), qRed(p)};
    const int others = std::max(c[(chip + 1) % 3], c[(chip + 2) % 3]);
    return c[chip] > 90 && c[chip] > others + 60;
}

class SpectrumPlotTest : public QObject {
    Q_OBJECT

    std::vector<float> wavelengths_ = PlotWavelengths();

    // Three chips with their own spectra and the given chips drawn, at the reference size.
    void Fill(SpectrumPlot& plot, Drawn drawn) {
        // The size is set first because ChipPixels only looks inside the reference area.
        plot.resize(SpectrumPlot::kReferenceSize);
        const double centres[3] = {455.0, 525.0, 625.0};
        for (int chip = 0; chip < SpectrumPlot::kChips; ++chip) {
            const auto values = BandSpectrum(wavelengths_, {{centres[chip], 25.0, 3000.0}});
            plot.SetChipSpectrum(chip, wavelengths_, values, Peak(values));
        }
        plot.SetChipsDrawn(drawn);
    }

    int ChipPixels(SpectrumPlot& plot, int chip) {
        return CountPixels(Snapshot(plot), SpectrumPlot::kReferenceArea,
                           [chip](QRgb p) { return OfChip(p, chip); });
    }

  private slots:
    void viewOffShowsOnlyAreaTicksAndLabels() {
        SpectrumPlot plot;
        Fill(plot, {true, true, true});
        plot.SetViewOn(false);
        const QImage image = Snapshot(plot);
        for (int chip = 0; chip < SpectrumPlot::kChips; ++chip) {
            QCOMPARE(ChipPixels(plot, chip), 0);
        }
        // 500 nm lies at 35 + 168 across: a white tick at the bottom, black beside its grid line.
        QCOMPARE(image.pixel(35 + 168 + 10, 100), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(35 + 168, 12 + 258), qRgb(255, 255, 255));
        // Any pixel in the strip under the area that differs from the corner's background shows
        // that a label was drawn.
        QVERIFY(CountPixels(image, QRect(35, 276, 365, 14), [&](QRgb p) {
                    return p != image.pixel(0, 0);
                }) > 0);  // the wavelength labels
        QCOMPARE(plot.PeakText(), QString());

        plot.SetViewOn(true);
        // No spectrum is set again, so the curve comes back from the data kept while the view was
        // off.
        QVERIFY(ChipPixels(plot, 0) > 100);
    }

    void drawsOnlyTheChipsMarkedDrawn_data() {
        QTest::addColumn<Drawn>("drawn");
        QTest::newRow("single-chip package with data for all three") << Drawn{true, false, false};
        QTest::newRow("two-chip package") << Drawn{true, true, false};
        QTest::newRow("three-chip package") << Drawn{true, true, true};
        QTest::newRow("chip 2 without optical items") << Drawn{true, false, true};
    }
    void drawsOnlyTheChipsMarkedDrawn() {
        QFETCH(Drawn, drawn);
        SpectrumPlot plot;
        Fill(plot, drawn);
        for (int chip = 0; chip < SpectrumPlot::kChips; ++chip) {
            // More than 100 pixels counts as a curve, so a few stray pixels of a hidden chip
            // cannot pass as drawn.
            QCOMPARE(ChipPixels(plot, chip) > 100, drawn[chip]);
        }
    }

    // A failed acquisition leaves zeros, negatives or garbage: no curve, no crash.
    void chipWithoutPositivePeakDrawsNothing_data() {
        QTest::addColumn<std::vector<float>>("values");
        QTest::addColumn<double>("peak");
        const auto n = PlotWavelengths().size();
        QTest::newRow("all zero") << std::vector<float>(n, 0.0f) << 0.0;
        QTest::newRow("all negative") << std::vector<float>(n, -12.5f) << 0.0;
        QTest::newRow("NaN values and peak")
            << std::vector<float>(n, std::nanf("")) << static_cast<double>(std::nan(""));
        QTest::newRow("no samples") << std::vector<float>() << 0.0;
    }
    void chipWithoutPositivePeakDrawsNothing() {
        QFETCH(std::vector<float>, values);
        QFETCH(double, peak);
        SpectrumPlot plot;
        Fill(plot, {true, true, false});
        // Only chip 1 is overwritten, and chip 0 must still be drawn, so one bad chip cannot blank
        // the whole plot.
        plot.SetChipSpectrum(1, wavelengths_, values, peak);
        QVERIFY(ChipPixels(plot, 0) > 100);
        QCOMPARE(ChipPixels(plot, 1), 0);
    }

    void farOffSamplesStayInTheArea() {
        SpectrumPlot plot;
        plot.resize(SpectrumPlot::kReferenceSize);
        // Wavelengths and values that are huge, negative or out of order, including 3e38 near the
        // float limit, check that points far off the axes are held to the area.
        const std::vector<float> wavelengths{-1e30f, 300.0f, 500.0f, 600.0f, 3e38f, 800.0f};
        const std::vector<float> values{1.0f, 1e30f, 50.0f, -1e30f, 10.0f, 100.0f};
        plot.SetChipSpectrum(0, wavelengths, values, 100.0);
        plot.SetChipsDrawn({true, false, false});
        const QImage image = Snapshot(plot);
        const QRect area = SpectrumPlot::kReferenceArea;
        QVERIFY(CountPixels(image, area, [](QRgb p) { return OfChip(p, 0); }) > 50);
        // Left of the legend, no curve pixel lies outside the drawing area.
        const QRect beside(0, 0, area.right() + 5, image.height());
        QCOMPARE(CountPixels(image, beside, [](QRgb p) { return OfChip(p, 0); }),
                 CountPixels(image, area, [](QRgb p) { return OfChip(p, 0); }));
    }

    void peakFieldShowsTheLastChipDrawn_data() {
        QTest::addColumn<Drawn>("drawn");
        QTest::addColumn<bool>("viewOn");
        QTest::addColumn<QString>("text");
        // 1234.56 becomes 1234.6 and 99.04 becomes 99.0: one decimal, taken from the last chip
        // marked drawn.
        QTest::newRow("single chip") << Drawn{true, false, false} << true << "1234.6";
        QTest::newRow("chips 1 and 2: chip 2 wins") << Drawn{true, true, false} << true << "99.0";
        // A zero peak still gives text; only view off or no chip drawn leaves the field empty.
        QTest::newRow("chip 3 without light wins") << Drawn{true, true, true} << true << "0.0";
        QTest::newRow("view off") << Drawn{true, true, true} << false << "";
        QTest::newRow("no chip drawn") << Drawn{false, false, false} << true << "";
    }
    void peakFieldShowsTheLastChipDrawn() {
        QFETCH(Drawn, drawn);
        QFETCH(bool, viewOn);
        QFETCH(QString, text);
        SpectrumPlot plot;
        const double peaks[3] = {1234.56, 99.04, 0.0};
        for (int chip = 0; chip < SpectrumPlot::kChips; ++chip) {
            const auto values = BandSpectrum(wavelengths_, {{500.0, 30.0, peaks[chip]}});
            plot.SetChipSpectrum(chip, wavelengths_, values, peaks[chip]);
        }
        plot.SetChipsDrawn(drawn);
        plot.SetViewOn(viewOn);
        QCOMPARE(plot.PeakText(), text);
    }

    // The curve's top is the peak at 100 % (area y 6) over its wavelength (0.48 nm - 72), also
    // when the panel is scaled to another screen.
    void curvePeakSitsAtItsWavelengthAndFullScale_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<double>("peakNm");
        QTest::newRow("1280 x 768, 500 nm") << QSize(510, 308) << 500.0;
        QTest::newRow("1280 x 768, 700 nm") << QSize(510, 308) << 700.0;
        QTest::newRow("twice as large, 500 nm") << QSize(1020, 616) << 500.0;
    }
    void curvePeakSitsAtItsWavelengthAndFullScale() {
        QFETCH(QSize, size);
        QFETCH(double, peakNm);
        SpectrumPlot plot;
        plot.resize(size);
        const auto values = BandSpectrum(wavelengths_, {{peakNm, 20.0, 5000.0}});
        plot.SetChipSpectrum(0, wavelengths_, values, Peak(values));
        plot.SetChipsDrawn({true, false, false});
        const QImage image = Snapshot(plot);
        // The reference panel is 510 x 308. At 1020 x 616 both scales are 2, so 500 nm is expected
        // at x (35 + 168) x 2 = 406 and y 18 x 2 = 36.
        const double sx = size.width() / 510.0;
        const double sy = size.height() / 308.0;
        int top = image.height();
        int topX = -1;
        // Rows are scanned from the top, and the first chip pixel found ends the search, so top
        // and topX give the curve's highest point, leftmost on that row.
        for (int y = 0; y < image.height() && topX < 0; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (OfChip(image.pixel(x, y), 0) && y < top) {
                    top = y;
                    topX = x;
                    break;
                }
            }
        }
        // The tolerances scale with the panel: 3 pixels across and 2 down at the reference size.
        QVERIFY(std::abs(topX - (35 + 0.48 * peakNm - 72) * sx) <= 3 * sx);
        QVERIFY(std::abs(top - (12 + 6) * sy) <= 2 * sy);
    }

    void settersRepaintAtMost25TimesASecond() {
        SpectrumPlot plot;
        Fill(plot, {true, false, false});
        const auto values = BandSpectrum(wavelengths_, {{455.0, 25.0, 3000.0}});
        CheckPaintRateWhileFeeding(
            plot, [&](int led) { plot.SetChipSpectrum(0, wavelengths_, values, 3000.0 + led); });
    }

    void screenshots() {
        SpectrumPlot plot;
        const auto white = BandSpectrum(
            wavelengths_, {{452.0, 22.0, 41000.0}, {560.0, 115.0, 23000.0}, {640.0, 70.0, 6000.0}});
        const auto blue = BandSpectrum(wavelengths_, {{465.0, 24.0, 18500.0}});
        plot.SetChipSpectrum(0, wavelengths_, white, Peak(white));
        plot.SetChipSpectrum(1, wavelengths_, blue, Peak(blue));
        plot.SetChipsDrawn({true, true, false});
        plot.resize(SpectrumPlot::kReferenceSize);
        SaveScreenshot(plot, "spectrum_1280x768");
        // Going by the file name, 765 x 433 is the panel at the 1920 x 1080 screen size.
        plot.resize(765, 433);
        SaveScreenshot(plot, "spectrum_1920x1080");
        plot.SetViewOn(false);
        plot.resize(SpectrumPlot::kReferenceSize);
        SaveScreenshot(plot, "spectrum_view_off");
    }
};

}  // namespace

int RunSpectrumPlotTests(int argc, char** argv) {
    // qExec returns the number of failed tests, which the test main adds up.
    SpectrumPlotTest test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace led::test

#include "spectrum_plot_test.moc"
