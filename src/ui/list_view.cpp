/*
 * Makes a QTableView set up for read-only lists of whole rows; it is created without a parent, so
 * the caller owns it until it is placed in a layout.
 */
#include "ui/list_view.h"

#include <QHeaderView>
#include <QTableView>

namespace led {

QTableView* MakeListView(const char* objectName) {
    auto* view = new QTableView;
    view->setObjectName(QString::fromLatin1(objectName));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(true);
    view->setWordWrap(false);
    view->setAlternatingRowColors(true);
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setFocusPolicy(Qt::NoFocus);
    QHeaderView* rows = view->verticalHeader();
    rows->setVisible(false);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // A fixed height from the font plus 6 px, so rows are never measured against their contents.
    rows->setDefaultSectionSize(view->fontMetrics().height() + 6);
    QHeaderView* columns = view->horizontalHeader();
    // The operator may drag the column widths; nothing here sizes them to their contents.
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(false);
    columns->setHighlightSections(false);
    columns->setMinimumSectionSize(20);
    return view;
}

}  // namespace led
