/*
 * Builds a horizontal strip with a button, a user-level field and a temperature reading. The
 * button takes no focus, and its clicks are re-emitted as the strip's own rightsClicked signal.
 * Callers fill the level field through ShowUserLevel. A stretch pushes the temperature caption and
 * value to the right edge. Every child is parented to the strip, so Qt deletes them together.
 */
#include "ui/status_strip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace led {

StatusStrip::StatusStrip(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("statusStrip"));
    // A plain QWidget subclass paints no style-sheet background unless this attribute is set; the
    // object names let a style sheet pick out the strip and its fields.
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 12, 2);
    layout->setSpacing(10);

    rightsButton_ = new QPushButton(QStringLiteral("修改权限"), this);
    rightsButton_->setObjectName(QStringLiteral("rightsButton"));
    rightsButton_->setFocusPolicy(Qt::NoFocus);
    connect(rightsButton_, &QPushButton::clicked, this, &StatusStrip::rightsClicked);

    auto* levelLabel = new QLabel(QStringLiteral("当前用户:"), this);
    level_ = new QLabel(this);
    level_->setObjectName(QStringLiteral("userLevelField"));
    level_->setMinimumWidth(80);

    // The fixture has no temperature probe: the field always reads 0.
    auto* temperature = new QLabel(QStringLiteral("0 ℃"), this);
    temperature->setObjectName(QStringLiteral("temperatureField"));

    layout->addWidget(rightsButton_);
    layout->addWidget(levelLabel);
    layout->addWidget(level_);
    layout->addStretch(1);
    layout->addWidget(new QLabel(QStringLiteral("温度:"), this));
    layout->addWidget(temperature);
}

void StatusStrip::ShowUserLevel(const QString& text) {
    level_->setText(text);
}

}  // namespace led
