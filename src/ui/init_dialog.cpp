/*
 * Shows the frameless, round-cornered start-up dialog and drives the start-up sequence one step
 * per turn of the event loop through zero-delay single-shot timers. The dialog is the sequence's
 * view, so its status and progress reach the label and the bar through ShowStatus and
 * ShowProgress. running_, cancelled_ and succeeded_ tie the start button, the cancel and the
 * sequence's end together: a cancel during the run is acted on before the next step, and the
 * dialog ends Accepted only when the sequence ended and succeeded.
 */
#include "ui/init_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "common/notifier.h"
#include "ui/station_icons.h"

namespace led {
namespace {

constexpr QSize kDialogSize{500, 200};
constexpr qreal kCornerRadius = 10.0;
const QColor kProgressColour(64, 64, 255);

}  // namespace

InitDialog::InitDialog(Station& station, StartupOptions options, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      sequence_(station, std::move(options)) {
    setObjectName(QStringLiteral("initDialog"));
    setWindowTitle(QApplication::applicationDisplayName());
    setWindowIcon(ProgramIcon());
    setFixedSize(kDialogSize);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(10);

    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(40, 40));
    auto* title = new QLabel(QStringLiteral("LED Station  系统初始化"), this);
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.35);
    titleFont.setBold(true);
    title->setFont(titleFont);
    head->addWidget(icon);
    head->addWidget(title, 1);
    layout->addLayout(head);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("statusLine"));
    status_->setMinimumHeight(22);
    layout->addWidget(status_);

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progressBar"));
    progress_->setRange(0, 100);
    // The bar opens at kStartupFirstProgress before any step has run; the sequence moves it on
    // through ShowProgress.
    progress_->setValue(kStartupFirstProgress);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(18);
    progress_->setStyleSheet(
        QStringLiteral("QProgressBar { border: 1px solid #8a94a6; border-radius: 3px;"
                       " background: white; }"
                       "QProgressBar::chunk { background-color: %1; }")
            .arg(kProgressColour.name()));
    layout->addWidget(progress_);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    startButton_ = new QPushButton(QStringLiteral("开始初始化"), this);
    cancelButton_ = new QPushButton(QStringLiteral("取    消"), this);
    for (QPushButton* button : {startButton_, cancelButton_}) {
        // Enter does nothing here: only a click starts or cancels.
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setMinimumSize(110, 32);
    }
    buttons->addStretch(1);
    buttons->addWidget(startButton_);
    buttons->addWidget(cancelButton_);
    layout->addLayout(buttons);

    connect(startButton_, &QPushButton::clicked, this, &InitDialog::StartInitialisation);
    connect(cancelButton_, &QPushButton::clicked, this, &InitDialog::reject);

    // Centred on the primary screen's available area; without a primary screen the window system's
    // placement stands.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

InitDialog::~InitDialog() = default;

void InitDialog::StartInitialisation() {
    // A second call while running, or after the sequence has ended, does nothing.
    if (running_ || sequence_.Ended())
        return;
    running_ = true;
    startButton_->setEnabled(false);
    // One step per turn of the event loop, so that the status and the bar show between steps.
    QTimer::singleShot(0, this, &InitDialog::RunNextStep);
}

void InitDialog::RunNextStep() {
    // A cancel given during the previous step lands here, so the step in hand always finishes
    // before the dialog closes Rejected.
    if (cancelled_) {
        running_ = false;
        done(Rejected);
        return;
    }
    sequence_.RunNextStep(*this);
    if (!sequence_.Ended()) {
        QTimer::singleShot(0, this, &InitDialog::RunNextStep);
        return;
    }
    running_ = false;
    // Stored before done(), since RunInitDialog reads it after exec() returns.
    succeeded_ = sequence_.Succeeded();
    done(succeeded_ ? Accepted : Rejected);
}

void InitDialog::reject() {
    cancelled_ = true;
    // During a run only cancelled_ is set; RunNextStep closes the dialog at its next turn.
    if (!running_)
        done(Rejected);
}

void InitDialog::keyPressEvent(QKeyEvent* event) {
    // Swallowed so that QDialog's default-button handling cannot accept the dialog; other keys,
    // Esc among them, go on to QDialog, which calls reject() for Esc.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void InitDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0.0, QColor(236, 241, 248));
    gradient.setColorAt(1.0, QColor(208, 218, 232));
    painter.setBrush(gradient);
    painter.setPen(QPen(QColor(96, 110, 136), 1.5));
    // Inset by half the 1.5 px pen, so the whole outline stays inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), kCornerRadius,
                            kCornerRadius);
}

void InitDialog::resizeEvent(QResizeEvent* event) {
    // Corners cut round, as the station's start-up window always had.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    // The mask follows the rounded outline, so the window's corners outside it are not shown; it
    // is rebuilt on each resize to match the new rect.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
    QDialog::resizeEvent(event);
}

void InitDialog::ShowStatus(const std::string& text) {
    status_->setText(QString::fromStdString(text));
}

void InitDialog::ShowProgress(int value) {
    progress_->setValue(value);
}

bool RunInitDialog(InitDialog& dialog, Notifier& notifier) {
    dialog.exec();
    // A cancelled start-up returns false without a message; only a failure that was not cancelled
    // tells the operator.
    if (!dialog.Succeeded() && !dialog.Cancelled())
        notifier.Inform(kInitialisationFailed);
    return dialog.Succeeded();
}

}  // namespace led
