#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

#include "ui/box_window_lists.h"
#include "ui/handler_control.h"
#include "ui/text_table_model.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace led {

class BinTable;

// "显示分级": the bins with their codes and limits, the handler's boxes with their counts and
// bins, the carrier, the unit's calibration offsets, the full-box count, what came last over
// the serial line and the handler's reports, and the buttons "开始清料" and "停止清料". A window
// of its own beside the main window, made once and hidden; while it is shown it refreshes from
// the handler's snapshot on a timer.
class BoxWindow : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kRefreshMs = 200;
    using SnapshotSource = std::function<HandlerSnapshot()>;

    BoxWindow(SnapshotSource source, QWidget* parent = nullptr);

    // The bin list and the number of boxes listed.
    void ShowBins(const BinTable& table, int machineType);
    void ShowOffsets(TextRows rows);
    // Takes a snapshot and shows it at once.
    void Refresh();

    QPushButton* StartClearingButton() const { return startClearing_; }
    QPushButton* StopClearingButton() const { return stopClearing_; }
    const TextTableModel& BinList() const { return binList_; }
    const TextTableModel& BoxList() const { return boxList_; }
    const TextTableModel& BoxCounts() const { return boxCounts_; }
    const TextTableModel& Carrier() const { return carrier_; }
    const TextTableModel& Offsets() const { return offsets_; }

  signals:
    void startClearingClicked();
    void stopClearingClicked();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:

    SnapshotSource source_;
    int machineType_ = 0;
    TextTableModel binList_;
    TextTableModel boxList_;
    TextTableModel boxCounts_;
    TextTableModel carrier_;
    TextTableModel offsets_;
    QLabel* fullCount_;
    QLabel* confirmedCount_;
    QLabel* lastClosedCount_;
    QLineEdit* confirmedList_;
    QPlainTextEdit* received_;
    QPlainTextEdit* countReport_;
    QPlainTextEdit* clearingReport_;
    QPushButton* startClearing_;
    QPushButton* stopClearing_;
    QTimer refresh_;
};

}  // namespace led
