/*
 * Presents the result book as a Qt table model. Every change it makes to the book is bracketed by
 * the matching begin/end row or reset calls, so the view's row count (the parameter rows plus
 * shownResults_) stays in step. The result rows are capped at the book's listed maximum, or at one
 * in single-line mode.
 */
#include "ui/result_list_model.h"

#include <algorithm>

namespace led {
namespace {

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ResultListModel::ResultListModel(ResultBook& book, QObject* parent)
    : QAbstractTableModel(parent), book_(book) {
    // Starts from what the book already holds, capped like every later count.
    shownResults_ = std::min(book_.StoredRowCount(), ResultRowCap());
}

int ResultListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : FirstResultRow() + shownResults_;
}

int ResultListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : book_.ListColumnCount();
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    if (role == Qt::DisplayRole)
        return ToQString(book_.ViewCell(index.row(), index.column()));
    if (role == Qt::TextAlignmentRole) {
        // The first column is left-aligned and the rest are centred, the same as the headers.
        const Qt::Alignment horizontal = index.column() == 0 ? Qt::AlignLeft : Qt::AlignHCenter;
        return QVariant::fromValue(horizontal | Qt::AlignVCenter);
    }
    return {};
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return ToQString(book_.ListHead(section));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(section == 0 ? Qt::AlignLeft : Qt::AlignHCenter));
    return {};
}

void ResultListModel::Append(std::span<const std::shared_ptr<const LedReport>> reports) {
    const int added = static_cast<int>(reports.size());
    if (added == 0)
        return;
    const int cap = ResultRowCap();
    // In single-line mode the cap is 1, so every non-empty batch takes this reset path.
    if (added >= cap) {
        // The batch alone fills the list: nothing of the old rows stays in view.
        beginResetModel();
        for (const auto& report : reports)
            book_.Add(*report);
        shownResults_ = std::min(book_.StoredRowCount(), cap);
        endResetModel();
        return;
    }
    const int first = FirstResultRow();
    // Example: with a cap of 1000, 995 rows shown and 10 added, 5 drop, namely rows first+990 to
    // first+994; the insert then brings the count back to 1000.
    const int dropped = std::max(0, shownResults_ + added - cap);
    if (dropped > 0) {
        // The oldest rows in view leave at the bottom before the book moves them down.
        const int last = first + shownResults_ - 1;
        beginRemoveRows({}, last - dropped + 1, last);
        shownResults_ -= dropped;
        endRemoveRows();
    }
    // New rows go in at the top, just below any parameter rows.
    beginInsertRows({}, first, first + added - 1);
    for (const auto& report : reports)
        book_.Add(*report);
    shownResults_ += added;
    endInsertRows();
}

void ResultListModel::Reload() {
    beginResetModel();
    shownResults_ = std::min(book_.StoredRowCount(), ResultRowCap());
    endResetModel();
}

void ResultListModel::SetListMode(ListMode mode) {
    if (mode == book_.Mode())
        return;
    beginResetModel();
    book_.SetListMode(mode);
    shownResults_ = std::min(book_.StoredRowCount(), ResultRowCap());
    endResetModel();
}

void ResultListModel::ShowParameterRows(bool shown) {
    if (shown == book_.ParameterRowsShown())
        return;
    if (shown) {
        // The rows are announced around the book change, so FirstResultRow, and with it rowCount,
        // moves between the begin and end calls.
        beginInsertRows({}, 0, kParameterRows - 1);
        book_.ShowParameterRows(true);
        endInsertRows();
    } else {
        beginRemoveRows({}, 0, kParameterRows - 1);
        book_.ShowParameterRows(false);
        endRemoveRows();
    }
}

int ResultListModel::ResultRowCap() const {
    return book_.Mode() == ListMode::List ? ResultBook::kMaxListedRows : 1;
}

int ResultListModel::FirstResultRow() const {
    return book_.ParameterRowsShown() ? kParameterRows : 0;
}

}  // namespace led
