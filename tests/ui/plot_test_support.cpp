/*
 * Supplies helpers for plot widget tests: synthetic spectra built from Gaussian bands on a fixed
 * wavelength grid, pixel counting in a grabbed image, a check on paint rate while a widget is fed,
 * and screenshots saved for viewing. The paint check counts Paint events through an event filter
 * that never consumes them.
 */
#include "plot_test_support.h"

#include <QDir>
#include <QtTest>
#include <algorithm>
#include <cmath>

namespace led::test {

std::vector<float> PlotWavelengths() {
    std::vector<float> wavelengths;
    // Gives 256 points, 0.34 nm per pixel from 340 nm. Pixel 8 is 342.72 nm, and the last, pixel
    // 2040, is 1033.6 nm.
    for (int pixel = 0; pixel < 2048; pixel += 8) {
        wavelengths.push_back(static_cast<float>(340.0 + pixel * 0.34));
    }
    return wavelengths;
}

std::vector<float> BandSpectrum(const std::vector<float>& wavelengths,
                                const std::vector<Band>& bands) {
    std::vector<float> values;
    for (float nm : wavelengths) {
        double sum = 0.0;
        for (const Band& b : bands) {
            // Converts full width at half maximum to sigma using 2.3548 ≈ 2√(2 ln 2). At the
            // centre a band adds its full height, and half a width away it adds half of it.
            const double sigma = b.fwhmNm / 2.3548;
            sum += b.height * std::exp(-0.5 * std::pow((nm - b.centreNm) / sigma, 2));
        }
        values.push_back(static_cast<float>(sum));
    }
    return values;
}

double Peak(const std::vector<float>& values) {
    // Negative maxima are floored to 0. values needs at least one element.
    return std::max(0.0, static_cast<double>(*std::max_element(values.begin(), values.end())));
}

QImage Snapshot(QWidget& widget) {
    return widget.grab().toImage();
}

int CountPixels(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& match) {
    int count = 0;
    // Clipping to the image keeps pixel() in range. QRect's right and bottom are inclusive, hence
    // the <= bounds.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            count += match(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

bool IsBlack(QRgb pixel) {
    return qRed(pixel) < 40 && qGreen(pixel) < 40 && qBlue(pixel) < 40;
}

namespace {

class PaintCounter : public QObject {
  public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

}  // namespace

void CheckPaintRateWhileFeeding(QWidget& widget, const std::function<void(int led)>& feed) {
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTest::qWait(100);  // the first paints after showing
    PaintCounter counter;
    widget.installEventFilter(&counter);
    QElapsedTimer clock;
    clock.start();
    for (int led = 0; led < 1000; ++led) {
        feed(led);
        // Busy-waits until led × 0.2 ms have passed, processing events all the while, which paces
        // 5000 LEDs a second.
        while (clock.nsecsElapsed() < led * 200'000LL) {
            QCoreApplication::processEvents();
        }
    }
    QTest::qWait(2 * 40);  // the last change still shows
    widget.removeEventFilter(&counter);
    const qint64 elapsedMs = clock.elapsed();
    // Allows one paint per 40 ms plus 3 spare, and requires at least one. For example, 280 ms
    // allows at most 10 paints.
    QVERIFY2(counter.paints >= 1 && counter.paints <= elapsedMs / 40 + 3,
             qPrintable(QStringLiteral("%1 paints in %2 ms").arg(counter.paints).arg(elapsedMs)));
}

void SaveScreenshot(QWidget& widget, const QString& name) {
    const QString folder = QStringLiteral(LEDSTATION_SCREENSHOT_DIR);
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(Snapshot(widget).save(folder + "/" + name + ".png"));
}

}  // namespace led::test
