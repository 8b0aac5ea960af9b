/*
 * Builds a separate window that shows the machine's bins and, while it is visible, the handler's
 * state: boxes, box counts, carrier, link fields, and the received and report texts. Each list is
 * a TextTableModel kept as a member and shown through a view from MakeListView. Refresh pulls a
 * HandlerSnapshot from source_ and refills the lists and fields. showEvent starts refresh_ and
 * hideEvent stops it, so a hidden window polls nothing. ShowBins and ShowOffsets are called from
 * outside; ShowBins sets the machineType_ that Refresh passes on to the box list.
 */
#include "ui/box_window.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "grading/bin_table.h"
#include "ui/list_view.h"

namespace led {
namespace {

constexpr int kFontPoints = 10;  // the station's font, a little larger than in the main window
constexpr QSize kStartSize{1180, 760};
constexpr int kBinColumnWidth = 44;
constexpr int kBinCodeWidth = 90;
constexpr int kCellWidth = 64;

// Shows a number as a sunken panel, right-aligned and at least 70 pixels wide.
QLabel* NumberField(const char* objectName) {
    auto* field = new QLabel;
    field->setObjectName(QString::fromLatin1(objectName));
    field->setFrameShape(QFrame::StyledPanel);
    field->setFrameShadow(QFrame::Sunken);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setMinimumWidth(70);
    return field;
}

// A hex text of up to 540 characters, wrapped anywhere.
QPlainTextEdit* HexField(const char* objectName) {
    auto* field = new QPlainTextEdit;
    field->setObjectName(QString::fromLatin1(objectName));
    field->setReadOnly(true);
    field->setWordWrapMode(QTextOption::WrapAnywhere);
    // Uses a monospaced font one point below the window's font.
    field->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), kFontPoints - 1));
    return field;
}

// setPlainText resets the cursor and the scroll position, so the text is replaced only when it
// differs and a periodic refresh does not jump the view.
void SetText(QPlainTextEdit* field, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (field->toPlainText() != shown)
        field->setPlainText(shown);
}

}  // namespace

// The Qt::Window flag makes the widget a top-level window even though it has a parent.
BoxWindow::BoxWindow(SnapshotSource source, QWidget* parent)
    : QWidget(parent, Qt::Window),
      source_(std::move(source)),
      boxList_(BoxListHeadings()),
      boxCounts_(BoxCountHeadings()),
      carrier_(CarrierHeadings()),
      offsets_(OffsetHeadings()) {
    setObjectName(QStringLiteral("boxWindow"));
    setWindowTitle(QStringLiteral("显示分级"));
    QFont larger = font();
    larger.setPointSize(kFontPoints);
    setFont(larger);

    // The models are members, so the pointer each view holds to its model stays valid for the
    // window's whole life.
    const auto makeList = [](const char* objectName, TextTableModel& model) {
        QTableView* view = MakeListView(objectName);
        view->setModel(&model);
        return view;
    };
    QTableView* bins = makeList("binList", binList_);
    // The bin list keeps fixed cell widths, because ShowBins sets its first two columns; the other
    // four lists stretch to their width.
    bins->horizontalHeader()->setDefaultSectionSize(kCellWidth);
    QTableView* boxes = makeList("boxList", boxList_);
    QTableView* boxCounts = makeList("boxCountList", boxCounts_);
    QTableView* carrier = makeList("carrierList", carrier_);
    QTableView* offsets = makeList("offsetList", offsets_);
    for (QTableView* list : {boxes, boxCounts, carrier, offsets})
        list->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    fullCount_ = NumberField("fullCountField");
    confirmedCount_ = NumberField("confirmedCountField");
    lastClosedCount_ = NumberField("lastClosedCountField");
    confirmedList_ = new QLineEdit;
    confirmedList_->setObjectName(QStringLiteral("confirmedListField"));
    confirmedList_->setReadOnly(true);
    received_ = HexField("receivedField");
    countReport_ = HexField("countReportField");
    clearingReport_ = HexField("clearingReportField");
    startClearing_ = new QPushButton(QStringLiteral("开始清料"));
    startClearing_->setObjectName(QStringLiteral("startClearingButton"));
    stopClearing_ = new QPushButton(QStringLiteral("停止清料"));
    stopClearing_->setObjectName(QStringLiteral("stopClearingButton"));
    connect(startClearing_, &QPushButton::clicked, this, &BoxWindow::startClearingClicked);
    connect(stopClearing_, &QPushButton::clicked, this, &BoxWindow::stopClearingClicked);

    auto* fields = new QGridLayout;
    fields->setVerticalSpacing(6);
    const auto caption = [](const char* text) { return new QLabel(QString::fromUtf8(text)); };
    fields->addWidget(caption("满料数量"), 0, 0);
    fields->addWidget(fullCount_, 0, 1);
    fields->addWidget(caption("确认料盒"), 1, 0);
    fields->addWidget(confirmedCount_, 1, 1);
    fields->addWidget(caption("满盒数量"), 1, 2);
    fields->addWidget(lastClosedCount_, 1, 3);
    fields->addWidget(caption("确认列表"), 2, 0);
    // The single-line and text fields span columns 1 to 3 so that they line up under the paired
    // number fields.
    fields->addWidget(confirmedList_, 2, 1, 1, 3);
    fields->addWidget(caption("串口数据"), 3, 0, Qt::AlignTop);
    fields->addWidget(received_, 3, 1, 1, 3);
    fields->addWidget(caption("计数报告"), 4, 0, Qt::AlignTop);
    fields->addWidget(countReport_, 4, 1, 1, 3);
    fields->addWidget(caption("清料报告"), 5, 0, Qt::AlignTop);
    fields->addWidget(clearingReport_, 5, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(startClearing_);
    buttons->addWidget(stopClearing_);
    fields->addLayout(buttons, 6, 0, 1, 4);
    // Only the field columns stretch; the caption columns keep their natural width.
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    // Left the bins over the boxes and the carrier; right the offsets over the handler's fields.
    auto* lists = new QHBoxLayout;
    lists->addWidget(boxes, 3);
    lists->addWidget(boxCounts, 2);
    lists->addWidget(carrier, 2);
    auto* left = new QVBoxLayout;
    left->addWidget(bins, 1);
    left->addLayout(lists, 1);
    // Sizes the offsets list to its header plus kCalibrationPoints rows plus both frame edges, so
    // every point shows without a scrollbar. For instance, a 25-pixel header, 30-pixel rows, 5
    // points and a 1-pixel frame give 25 + 150 + 2 = 177.
    offsets->setFixedHeight(offsets->horizontalHeader()->sizeHint().height() +
                            offsets->verticalHeader()->defaultSectionSize() * kCalibrationPoints +
                            2 * offsets->frameWidth());
    auto* right = new QVBoxLayout;
    right->addWidget(offsets);
    right->addLayout(fields, 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    // The left side gets three fifths of the width and the right side two fifths.
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);
    resize(kStartSize);

    // The interval is set here, but the timer runs only while the window is shown.
    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &BoxWindow::Refresh);
}

void BoxWindow::ShowBins(const BinTable& table, int machineType) {
    // Stored so that each later Refresh passes the same bin count to the box list.
    machineType_ = machineType;
    binList_.SetHeadings(BinListHeadings(table));
    binList_.SetRows(BinListRows(table, machineType));
    // Found by the object name set in the constructor. The section widths are set after
    // SetHeadings, because new headings can change the columns.
    auto* bins = findChild<QTableView*>(QStringLiteral("binList"));
    bins->horizontalHeader()->resizeSection(0, kBinColumnWidth);
    bins->horizontalHeader()->resizeSection(1, kBinCodeWidth);
}

void BoxWindow::ShowOffsets(TextRows rows) {
    offsets_.SetRows(std::move(rows));
}

void BoxWindow::Refresh() {
    // One snapshot per tick, so all the fields of one refresh come from the same moment.
    const HandlerSnapshot snapshot = source_();
    boxList_.SetRows(BoxListRows(snapshot.boxes, machineType_));
    boxCounts_.SetRows(BoxCountRows(snapshot.boxes));
    carrier_.SetRows(CarrierRows(snapshot.boxes));
    const LinkDisplay& link = snapshot.link;
    fullCount_->setText(QString::number(snapshot.boxes.fullCount));
    confirmedCount_->setText(QString::number(link.confirmedCount));
    // The field is left empty while the snapshot carries no closed-box count.
    lastClosedCount_->setText(link.lastClosedCount ? QString::number(*link.lastClosedCount)
                                                   : QString());
    confirmedList_->setText(QString::fromStdString(link.confirmedText));
    SetText(received_, link.lastReceivedText);
    SetText(countReport_, link.countReportText);
    SetText(clearingReport_, link.clearingReportText);
}

void BoxWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Refreshes at once so the window does not show empty fields until the first timer tick.
    Refresh();
    refresh_.start();
}

void BoxWindow::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    refresh_.stop();
}

}  // namespace led
