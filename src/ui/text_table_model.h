#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace led {

// A small read-only list of texts with its column headings, refreshed whole: a refresh of the
// same shape only repaints the rows that changed.
class TextTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    using Rows = std::vector<QStringList>;

    explicit TextTableModel(QStringList headings = {}, QObject* parent = nullptr);

    void SetHeadings(QStringList headings);
    // Rows shorter than the headings show empty cells.
    void SetRows(Rows rows);
    const Rows& TextRows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    QStringList headings_;
    Rows rows_;
};

}  // namespace led
