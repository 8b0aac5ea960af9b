/*
 * Builds the about dialog: a row with the program icon at 64 by 64 pixels beside a rich-text title
 * carrying kVersion, and an OK button box that accepts the dialog. The window title takes the
 * application's display name.
 */
#include "ui/about_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/station_icons.h"

namespace led {

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("关于 %1").arg(QApplication::applicationDisplayName()));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(64, 64));
    auto* title = new QLabel(
        QStringLiteral("<b>LED Station</b> 版本 %1<br>LED 测试分选站").arg(QLatin1String(kVersion)),
        this);
    title->setObjectName(QStringLiteral("aboutTitle"));
    row->addWidget(icon);
    row->addSpacing(12);
    // A stretch of 1 lets the title take the width the icon and the spacing leave.
    row->addWidget(title, 1);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

}  // namespace led
