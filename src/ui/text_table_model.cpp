/*
 * Serves text rows and column headings to Qt views. The column count comes from the headings and
 * the row count from the rows. Views read centred text through data and headerData. SetRows resets
 * the model only when the row count changes. Otherwise it sends a single dataChanged signal
 * covering the rows that differ.
 */
#include "ui/text_table_model.h"

namespace led {

TextTableModel::TextTableModel(QStringList headings, QObject* parent)
    : QAbstractTableModel(parent), headings_(std::move(headings)) {}

void TextTableModel::SetHeadings(QStringList headings) {
    // Equal headings return early, so views are not reset for nothing.
    if (headings == headings_)
        return;
    beginResetModel();
    headings_ = std::move(headings);
    endResetModel();
}

void TextTableModel::SetRows(Rows rows) {
    if (rows.size() != rows_.size()) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        return;
    }
    // first and last bound every row that differs. Example: old rows A,B,C,D and new rows A,X,C,Y
    // give first 1 and last 3, so one signal covers rows 1 to 3, unchanged row 2 included.
    int first = -1;
    int last = -1;
    for (size_t row = 0; row < rows.size(); ++row) {
        if (rows[row] != rows_[row]) {
            if (first < 0)
                first = static_cast<int>(row);
            last = static_cast<int>(row);
        }
    }
    rows_ = std::move(rows);
    // With no headings there is no last column, and index(first, -1) would be invalid; if no row
    // differs, no signal is sent.
    if (first >= 0 && columnCount() > 0)
        emit dataChanged(index(first, 0), index(last, columnCount() - 1), {Qt::DisplayRole});
}

int TextTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TextTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant TextTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::DisplayRole)
        return rows_[static_cast<size_t>(index.row())].value(index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

QVariant TextTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= headings_.size())
        return {};
    return headings_[section];
}

}  // namespace led
