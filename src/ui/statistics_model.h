#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <array>

#include "engine/result_book.h"
#include "engine/result_statistics.h"

namespace led {

// The statistics list: "最小值", "最大值", "平均值" and, per item column of the result list, the
// value of each. The texts are taken from the book on Refresh() only: after each single test and
// at the end of a run, not while a run goes on.
class StatisticsModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit StatisticsModel(const ResultBook& book, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void Refresh();
    // After the book's columns changed.
    void Reload();

  private:
    void TakeTexts();

    const ResultBook& book_;
    QStringList heads_;
    std::array<QStringList, kStatisticRows> cells_;
};

}  // namespace led
