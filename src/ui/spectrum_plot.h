#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>
#include <array>
#include <span>
#include <vector>

#include "ui/repaint_throttle.h"

namespace led {

// The relative spectra of the chips of the LED just measured, 150..900 nm against 0..100 % of
// each chip's peak, on a black drawing area, with the peak of the last chip drawn in the peak
// field. The setters only store and mark the plot dirty; it repaints at most 25 times a second.
class SpectrumPlot : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kChips = 3;
    // The layout on the 1280 x 768 screen; the widget scales it to its real size.
    static constexpr QSize kReferenceSize{510, 308};
    static constexpr QRect kReferenceArea{35, 12, 365, 260};

    // Chip 1 blue, chip 2 green, chip 3 red (chip 0..2).
    static QColor ChipColour(int chip);

    explicit SpectrumPlot(QWidget* parent = nullptr);

    // The samples of chip (0..2) to draw, wavelengths in nm, and the peak of its whole spectrum,
    // which is drawn at 100 %. A chip whose peak is not above 0 draws no curve.
    void SetChipSpectrum(int chip, std::span<const float> wavelengthsNm,
                         std::span<const float> values, double peak);
    // The chips to draw: those in use that have optical items.
    void SetChipsDrawn(std::array<bool, kChips> drawn);
    // The "光谱图" view: off leaves the drawing area empty.
    void SetViewOn(bool on);
    bool ViewOn() const { return viewOn_; }

    // "%0.1f" of the peak of the last chip drawn; empty when the view draws no chip.
    QString PeakText() const;

    // Repaints now when something changed; the internal 25 Hz timer calls it too.
    void RefreshIfDirty() { throttle_.RefreshIfDirty(); }

    QSize sizeHint() const override { return kReferenceSize; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    struct Curve {
        std::vector<QPointF> samples;  // wavelength (nm), value
        double peak = 0.0;
    };

    void MarkDirty();
    QRectF AreaRect() const;
    void Render();
    void DrawArea(QPainter& painter) const;
    void DrawLabels(QPainter& painter) const;
    void DrawPeakField(QPainter& painter) const;

    std::array<Curve, kChips> curves_;
    std::array<bool, kChips> drawn_{};
    bool viewOn_ = true;

    QImage image_;  // the whole panel, copied to the screen in one go
    bool stale_ = true;
    RepaintThrottle throttle_;
};

}  // namespace led
