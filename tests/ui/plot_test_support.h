#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace led::test {

// A spectrometer's pixel wavelengths as the engine hands them to the plot: every 8th of 2048.
std::vector<float> PlotWavelengths();
// Sum of Gaussian bands (centre nm, full width at half maximum nm, height) at those wavelengths.
struct Band {
    double centreNm;
    double fwhmNm;
    double height;
};
std::vector<float> BandSpectrum(const std::vector<float>& wavelengths,
                                const std::vector<Band>& bands);
double Peak(const std::vector<float>& values);

// What the widget shows, painted now.
QImage Snapshot(QWidget& widget);
int CountPixels(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& match);
bool IsBlack(QRgb pixel);

// Shows the widget and feeds it 1000 LEDs like the test worker at 5000 LEDs/s, letting the event
// loop run after every LED, and checks that it painted at most 25 times a second meanwhile.
void CheckPaintRateWhileFeeding(QWidget& widget, const std::function<void(int led)>& feed);

// Saves into the build tree's screenshots folder for a look by eye.
void SaveScreenshot(QWidget& widget, const QString& name);

}  // namespace led::test
