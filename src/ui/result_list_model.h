#pragma once

#include <QAbstractTableModel>
#include <memory>
#include <span>

#include "engine/led_report.h"
#include "engine/result_book.h"

namespace led {

// The result list over the result book: the parameter rows when shown, then the newest result
// first, at most 1000 results (one in single-line display). The book changes only through this
// model, so the view always hears of it in order: a batch of LEDs removes the rows that drop off
// the bottom and inserts the new ones at the top.
class ResultListModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit ResultListModel(ResultBook& book, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Adds the LEDs, oldest first, to the book and the list.
    void Append(std::span<const std::shared_ptr<const LedReport>> reports);
    // Shows the book afresh after it was rebuilt or cleared.
    void Reload();
    void SetListMode(ListMode mode);
    void ShowParameterRows(bool shown);

  private:
    int ResultRowCap() const;
    int FirstResultRow() const;

    ResultBook& book_;
    int shownResults_ = 0;  // result rows the view knows of
};

}  // namespace led
