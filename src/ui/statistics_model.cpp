/*
 * Table model that shows cached copies of the book's statistic texts. Column 0 holds the row
 * labels, and each later column holds one item column. TakeTexts refills the caches. Refresh
 * signals changed cells when the column count is unchanged and otherwise resets the model.
 */
#include "ui/statistics_model.h"

namespace led {

StatisticsModel::StatisticsModel(const ResultBook& book, QObject* parent)
    : QAbstractTableModel(parent), book_(book) {
    TakeTexts();
}

int StatisticsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kStatisticRows;
}

int StatisticsModel::columnCount(const QModelIndex& parent) const {
    // One column more than the heads, for the label column: 4 item columns give 5.
    return parent.isValid() ? 0 : static_cast<int>(heads_.size()) + 1;
}

QVariant StatisticsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::TextAlignmentRole) {
        const Qt::Alignment horizontal = index.column() == 0 ? Qt::AlignLeft : Qt::AlignHCenter;
        return QVariant::fromValue(horizontal | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole)
        return {};
    if (index.column() == 0)
        return QString::fromUtf8(kStatisticRowLabels[index.row()]);
    // The cells are shifted one column left, since column 0 holds the label.
    return cells_[static_cast<size_t>(index.row())].at(index.column() - 1);
}

QVariant StatisticsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return section == 0 ? QString() : heads_.at(section - 1);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignHCenter));
    return {};
}

void StatisticsModel::Refresh() {
    // A changed column count needs a model reset, because dataChanged cannot add or remove
    // columns.
    if (static_cast<size_t>(heads_.size()) != book_.ItemColumns().size()) {
        Reload();
        return;
    }
    TakeTexts();
    // With no item columns, column 1 does not exist, so no signal is sent.
    if (!heads_.isEmpty())
        emit dataChanged(index(0, 1), index(kStatisticRows - 1, columnCount() - 1));
}

void StatisticsModel::Reload() {
    beginResetModel();
    TakeTexts();
    endResetModel();
}

void StatisticsModel::TakeTexts() {
    // The heads are refilled first, because the cell loop takes its column count from them.
    heads_.clear();
    for (const DisplayColumn& column : book_.ItemColumns())
        heads_.append(QString::fromStdString(column.head));
    for (int row = 0; row < kStatisticRows; ++row) {
        QStringList& texts = cells_[static_cast<size_t>(row)];
        texts.clear();
        for (int column = 0; column < heads_.size(); ++column) {
            texts.append(QString::fromStdString(
                book_.StatisticCell(static_cast<StatisticRow>(row), column)));
        }
    }
}

}  // namespace led
