#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include "engine/result_book.h"

namespace led {

// The bin statistics list: "BIN", "Num" and "Percent" of every bin of the machine. While a run
// goes on only the counts follow it; the percentages are taken again at the end of the run and
// after each single test.
class BinStatisticsModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { BinColumn, CountColumn, PercentColumn, kColumns };

    explicit BinStatisticsModel(const ResultBook& book, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void RefreshCounts();
    void RefreshAll();
    // After the bin count may have changed: the rows stay when it did not.
    void Reload();

  private:
    void TakeCounts();
    void TakePercents();

    const ResultBook& book_;
    QStringList counts_;
    QStringList percents_;
};

}  // namespace led
