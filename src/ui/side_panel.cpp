/*
 * Builds the side column from top to bottom: the test buttons from kPanelButtons, a grid of
 * counter fields with their labels and units, and a handler group that can be hidden as a whole.
 * Clicks leave the panel as clicked() carrying the button's PanelButton value. The Show methods
 * only set texts on the fields made here.
 */
#include "ui/side_panel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace led {
namespace {

struct PanelButtonEntry {
    PanelButton button;
    const char* text;
    const char* objectName;
};

// Top to bottom, as the operator finds them.
constexpr PanelButtonEntry kPanelButtons[SidePanel::kButtons] = {
    {PanelButton::SingleTest, "单步测试", "singleTestButton"},
    {PanelButton::ContinuousTest, "连续测试", "continuousTestButton"},
    {PanelButton::AutomaticTest, "自动测试", "automaticTestButton"},
    {PanelButton::Retest, "重新测试", "retestButton"},
    {PanelButton::StopTest, "停止测试", "stopTestButton"},
    {PanelButton::StoreDark, "扣除背景光", "storeDarkButton"},
};

// Each value field is a right-aligned, sunken label that starts at 0; it has no parent until a
// layout places it.
QLabel* ValueField(const char* objectName) {
    auto* field = new QLabel(QStringLiteral("0"));
    field->setObjectName(QString::fromLatin1(objectName));
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setFrameShape(QFrame::StyledPanel);
    field->setFrameShadow(QFrame::Sunken);
    field->setMinimumWidth(60);
    return field;
}

}  // namespace

SidePanel::SidePanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sidePanel"));
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 12, 10, 12);
    layout->setSpacing(8);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const PanelButtonEntry& entry = kPanelButtons[i];
        auto* button = new QPushButton(QString::fromUtf8(entry.text), this);
        button->setObjectName(QString::fromLatin1(entry.objectName));
        button->setMinimumHeight(40);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // NoFocus keeps a click from taking keyboard focus away from other widgets.
        button->setFocusPolicy(Qt::NoFocus);
        const PanelButton which = entry.button;
        // The lambda captures the enum value, so one signal serves all the buttons and the
        // receiver tells them apart by it.
        connect(button, &QPushButton::clicked, this, [this, which] { emit clicked(which); });
        // Stored by enum value rather than table position, so Button() finds a button by its enum
        // whatever order the table lists them in.
        buttons_[static_cast<size_t>(entry.button)] = button;
        layout->addWidget(button);
    }
    layout->addSpacing(16);

    auto* counters = new QGridLayout;
    counters->setHorizontalSpacing(6);
    counters->setVerticalSpacing(10);
    total_ = ValueField("totalField");
    good_ = ValueField("goodField");
    failed_ = ValueField("failedField");
    yield_ = ValueField("yieldField");
    testTime_ = ValueField("testTimeField");
    speed_ = ValueField("speedField");
    const struct {
        const char* label;
        QLabel* field;
        const char* unit;
    } rows[] = {
        {"总     数", total_, ""}, {"合格数", good_, ""},         {"不合格数", failed_, ""},
        {"合格率", yield_, ""},    {"测试时间", testTime_, "ms"}, {"测试速度", speed_, "K"},
    };
    int row = 0;
    // Each row puts the label in column 0, the value in column 1 and the unit in column 2; only
    // the value column stretches.
    for (const auto& r : rows) {
        counters->addWidget(new QLabel(QString::fromUtf8(r.label)), row, 0);
        counters->addWidget(r.field, row, 1);
        // The units go through fromLatin1, while the labels go through fromUtf8.
        counters->addWidget(new QLabel(QString::fromLatin1(r.unit)), row, 2);
        ++row;
    }
    counters->setColumnStretch(1, 1);
    layout->addLayout(counters);

    // A container for the handler fields, so SetHandlerShown can show or hide them all in one
    // call.
    handler_ = new QWidget(this);
    handler_->setObjectName(QStringLiteral("handlerFields"));
    auto* handler = new QGridLayout(handler_);
    handler->setContentsMargins(0, 12, 0, 0);
    handler->setHorizontalSpacing(6);
    handler->setVerticalSpacing(10);
    confirmed_ = ValueField("confirmedBoxesField");
    lastClosed_ = ValueField("closedCountField");
    received_ = new QLineEdit(handler_);
    received_->setObjectName(QStringLiteral("receivedField"));
    received_->setReadOnly(true);
    received_->setFocusPolicy(Qt::NoFocus);
    handler->addWidget(new QLabel(QStringLiteral("确认料盒")), 0, 0);
    handler->addWidget(confirmed_, 0, 1);
    handler->addWidget(new QLabel(QStringLiteral("满盒数量")), 1, 0);
    handler->addWidget(lastClosed_, 1, 1);
    // The received-data label and its read-only line both span the two columns.
    handler->addWidget(new QLabel(QStringLiteral("串口数据")), 2, 0, 1, 2);
    handler->addWidget(received_, 3, 0, 1, 2);
    handler->setColumnStretch(1, 1);
    layout->addWidget(handler_);
    layout->addStretch(1);
    // Starts the handler fields at 0 confirmed, with empty texts for the rest.
    ShowHandler({QStringLiteral("0"), QString(), QString()});
}

QPushButton* SidePanel::Button(PanelButton button) const {
    return buttons_[static_cast<size_t>(button)];
}

void SidePanel::SetHandlerShown(bool shown) {
    handler_->setVisible(shown);
}

void SidePanel::ShowHandler(const HandlerTexts& texts) {
    confirmed_->setText(texts.confirmed);
    lastClosed_->setText(texts.lastClosed);
    // Only changed text is set. After setText the cursor sits at the end, so moving it to 0 shows
    // the start of a long line.
    if (received_->text() != texts.received) {
        received_->setText(texts.received);
        received_->setCursorPosition(0);
    }
}

void SidePanel::ShowCounters(const CounterTexts& texts) {
    total_->setText(texts.total);
    good_->setText(texts.good);
    failed_->setText(texts.failed);
    yield_->setText(texts.yield);
    testTime_->setText(texts.testTime);
    speed_->setText(texts.speed);
}

}  // namespace led
