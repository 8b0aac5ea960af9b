/*
 * Presents a ResultBook's per-bin counts and percentages as a three-column table. Their texts are
 * cached in two string lists, so data() never asks the book. The number of rows follows
 * book_.BinCount(): RefreshCounts and RefreshAll take the lists again and signal the changed cells
 * while the row count still matches, and Reload resets the model when it does not.
 */
#include "ui/bin_statistics_model.h"

namespace led {

BinStatisticsModel::BinStatisticsModel(const ResultBook& book, QObject* parent)
    : QAbstractTableModel(parent), book_(book) {
    TakeCounts();
    TakePercents();
}

int BinStatisticsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(counts_.size());
}

int BinStatisticsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant BinStatisticsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::TextAlignmentRole) {
        const Qt::Alignment horizontal =
            index.column() == BinColumn ? Qt::AlignLeft : Qt::AlignHCenter;
        return QVariant::fromValue(horizontal | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
        case BinColumn:
            // The bin column shows the row index, so bins are numbered from 0.
            return QString::number(index.row());
        case CountColumn:
            return counts_.at(index.row());
        default:
            return percents_.at(index.row());
    }
}

QVariant BinStatisticsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return {};
    if (role == Qt::DisplayRole) {
        static const char* const kHeads[kColumns] = {"BIN", "Num", "Percent"};
        return QString::fromLatin1(kHeads[section]);
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(
            Qt::Alignment(section == BinColumn ? Qt::AlignLeft : Qt::AlignHCenter));
    }
    return {};
}

void BinStatisticsModel::RefreshCounts() {
    // When the number of bins has changed, a dataChanged signal cannot announce the new rows, so
    // the model is reset instead.
    if (counts_.size() != book_.BinCount()) {
        Reload();
        return;
    }
    TakeCounts();
    // With no rows there is no valid index to signal, since index(-1, ...) is invalid.
    if (!counts_.isEmpty())
        emit dataChanged(index(0, CountColumn), index(rowCount() - 1, CountColumn));
}

void BinStatisticsModel::RefreshAll() {
    if (counts_.size() != book_.BinCount()) {
        Reload();
        return;
    }
    TakeCounts();
    TakePercents();
    // Spans the count and percent columns; the bin column never changes while the rows stay the
    // same.
    if (!counts_.isEmpty())
        emit dataChanged(index(0, CountColumn), index(rowCount() - 1, PercentColumn));
}

void BinStatisticsModel::Reload() {
    // The size checks here and in RefreshAll exclude each other, so the two functions call each
    // other at most once.
    if (counts_.size() == book_.BinCount()) {
        RefreshAll();
        return;
    }
    beginResetModel();
    TakeCounts();
    TakePercents();
    endResetModel();
}

void BinStatisticsModel::TakeCounts() {
    counts_.clear();
    for (int bin = 0; bin < book_.BinCount(); ++bin)
        counts_.append(QString::fromStdString(book_.BinCountText(bin)));
}

void BinStatisticsModel::TakePercents() {
    percents_.clear();
    for (int bin = 0; bin < book_.BinCount(); ++bin)
        percents_.append(QString::fromStdString(book_.BinPercentText(bin)));
}

}  // namespace led
