/*
 * Sets the whole program's look in one call: the Fusion style, a palette with three roles changed,
 * the application font, and one style sheet. The sheet addresses widgets by object name, so a rule
 * such as #totalField takes effect only on a widget whose objectName matches.
 */
#include "ui/station_style.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyleFactory>

namespace led {
namespace {

// The font is requested by family name; if that family is missing, Qt substitutes another font.
constexpr const char* kFontFamily = "WenQuanYi Micro Hei";
constexpr int kFontPoints = 9;

// The sheet's own font-size for the side panel's buttons overrides the application font. The stop
// button turns red only while it is enabled.
constexpr const char* kStyleSheet = R"(
#sidePanel, #statusStrip, #fileBar {
    background: #f4f7fb;
    border: 1px solid #8d9bb0;
    border-radius: 4px;
}
#toolBar { background: transparent; border: none; spacing: 4px; }
#sidePanel QPushButton {
    font-size: 10.5pt;
    color: #1d2a3c;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #dde5ef);
    border: 1px solid #7d8ca3;
    border-radius: 5px;
    padding: 4px;
}
#sidePanel QPushButton:hover { background: #eaf2fc; border-color: #3f6fb5; }
#sidePanel QPushButton:pressed { background: #c9d9ee; }
#sidePanel QPushButton:disabled { color: #9aa4b2; background: #edf0f4; border-color: #c2cad6; }
#sidePanel #stopTestButton:enabled { color: #ffffff; background: #c8483c; border-color: #8e2a22; }
#totalField, #goodField, #failedField, #yieldField, #testTimeField, #speedField {
    background: #ffffff;
    color: #0b3d91;
    font-weight: bold;
    padding: 1px 4px;
}
#userLevelField { color: #0b3d91; font-weight: bold; }
/* The CJK font holds a blank glyph for the degree Celsius sign. */
#temperatureField { font-family: "DejaVu Sans"; }
#binCountField { background: #ffffff; padding: 2px; }
#noteField { color: #b5561b; }
QTableView {
    background: #ffffff;
    alternate-background-color: #f1f5fa;
    gridline-color: #c9d2de;
    selection-background-color: #3f6fb5;
}
QHeaderView::section {
    background: #e3e9f1;
    border: none;
    border-right: 1px solid #b8c3d2;
    border-bottom: 1px solid #b8c3d2;
    padding: 2px 4px;
}
)";

}  // namespace

void ApplyStationStyle(QApplication& app) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // The palette is read after the style is set, and only Window, Button and Highlight are
    // changed. The style sheet comes last and restyles the widgets it matches.
    QPalette palette = app.palette();
    palette.setColor(QPalette::Window, QColor(226, 232, 240));
    palette.setColor(QPalette::Button, QColor(236, 240, 245));
    palette.setColor(QPalette::Highlight, QColor(63, 111, 181));
    app.setPalette(palette);
    QFont font(QString::fromLatin1(kFontFamily));
    font.setPointSize(kFontPoints);
    app.setFont(font);
    app.setStyleSheet(QString::fromLatin1(kStyleSheet));
}

}  // namespace led
