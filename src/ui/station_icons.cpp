/*
 * Builds the toolbar and program icons by painting shapes instead of loading images. Each shape
 * function draws on a 32 × 32 design grid. DrawnIcon runs it once per pixel size with the painter
 * scaled to fit, and gathers the pixmaps into one QIcon, from which Qt picks the closest size.
 * ToolbarIcon maps each enum value to a shape, and SaveAs draws the disk shape with a pen on top.
 */
#include "ui/station_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace led {
namespace {

const QColor kInk(40, 52, 70);
const QColor kFolder(232, 180, 64);
const QColor kDisk(58, 104, 170);

// Draws on a 32 x 32 design grid at each of the given pixel sizes.
QIcon DrawnIcon(const std::function<void(QPainter&)>& draw) {
    QIcon icon;
    // The painter is scaled to map the design grid onto each size: at 16 pixels the factor is 0.5,
    // so the design point (32, 32) lands at (16, 16).
    for (const int pixels : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(pixels, pixels);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(pixels / 32.0, pixels / 32.0);
        draw(painter);
        // The painter is ended before the pixmap goes into the icon, so painting on it has
        // finished.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void DrawDisk(QPainter& p) {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kDisk);
    QPainterPath body;
    body.moveTo(5, 4);
    body.lineTo(23, 4);
    // Leaving out the corner at (27, 4) gives the disk its cut top-right corner.
    body.lineTo(27, 8);
    body.lineTo(27, 28);
    body.lineTo(5, 28);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(236, 240, 245));
    p.drawRect(QRectF(9, 4, 13, 8));  // shutter
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(QRectF(8, 16, 16, 10), 1.5, 1.5);  // label
    p.setPen(QPen(QColor(150, 160, 175), 1));
    p.drawLine(QPointF(10, 19.5), QPointF(22, 19.5));
    p.drawLine(QPointF(10, 22.5), QPointF(22, 22.5));
}

void DrawOpen(QPainter& p) {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kFolder.darker(115));
    QPainterPath back;
    back.moveTo(3, 8);
    back.lineTo(12, 8);
    back.lineTo(14, 11);
    back.lineTo(26, 11);
    back.lineTo(26, 26);
    back.lineTo(3, 26);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(kFolder);
    QPainterPath front;
    front.moveTo(3, 26);
    front.lineTo(8, 15);
    front.lineTo(30, 15);
    front.lineTo(26, 26);
    front.closeSubpath();
    p.drawPath(front);
}

void DrawSaveAs(QPainter& p) {
    DrawDisk(p);
    // A pen across the lower right corner.
    p.save();
    // The pen is drawn in a frame turned −45° about (24, 22): its body spans −9 to 5 and its tip 5
    // to 10. save/restore undoes the turn.
    p.translate(24, 22);
    p.rotate(-45);
    p.setPen(QPen(kInk, 1.0));
    p.setBrush(QColor(230, 90, 60));
    p.drawRect(QRectF(-2.5, -9, 5, 14));
    p.setBrush(QColor(245, 220, 170));
    QPainterPath tip;
    tip.moveTo(-2.5, 5);
    tip.lineTo(2.5, 5);
    tip.lineTo(0, 10);
    tip.closeSubpath();
    p.drawPath(tip);
    p.restore();
}

void DrawParameters(QPainter& p) {
    // Three sliders: the settings of a test.
    p.setPen(QPen(kInk, 2.0, Qt::SolidLine, Qt::RoundCap));
    const double rows[3] = {8, 16, 24};
    // Knobs at different x positions make the sliders look set to different values.
    const double knobs[3] = {11, 21, 15};
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(4, rows[i]), QPointF(28, rows[i]));
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(70, 160, 90));
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(knobs[i] - 3, rows[i] - 4, 6, 8), 1.5, 1.5);
}

void DrawLed(QPainter& p) {
    p.setPen(QPen(QColor(120, 120, 120), 2.0));
    p.drawLine(QPointF(12, 22), QPointF(12, 31));
    p.drawLine(QPointF(20, 22), QPointF(20, 29));
    QRadialGradient glow(QPointF(16, 11), 12);
    glow.setColorAt(0.0, QColor(255, 255, 225));
    glow.setColorAt(0.6, QColor(255, 214, 80));
    glow.setColorAt(1.0, QColor(230, 140, 20));
    p.setPen(QPen(QColor(150, 90, 10), 1.0));
    p.setBrush(glow);
    QPainterPath dome;
    dome.moveTo(7, 22);
    dome.lineTo(7, 11);
    // The arc starts at 180° and sweeps −180°, tracing the top half of the 18 × 18 circle from (7,
    // 11) to (25, 11).
    dome.arcTo(QRectF(7, 2, 18, 18), 180, -180);
    dome.lineTo(25, 22);
    dome.closeSubpath();
    p.drawPath(dome);
    p.setBrush(QColor(200, 120, 20));
    p.drawRect(QRectF(5, 21, 22, 3));
}

}  // namespace

QIcon ToolbarIcon(ToolIcon icon) {
    switch (icon) {
        case ToolIcon::Open:
            return DrawnIcon(DrawOpen);
        case ToolIcon::Save:
            return DrawnIcon(DrawDisk);
        case ToolIcon::SaveAs:
            return DrawnIcon(DrawSaveAs);
        case ToolIcon::Parameters:
            return DrawnIcon(DrawParameters);
    }
    // This is reached only for a value outside the four enumerators, and it gives an empty icon.
    return {};
}

QIcon ProgramIcon() {
    return DrawnIcon(DrawLed);
}

}  // namespace led
