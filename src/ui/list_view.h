#pragma once

class QTableView;

namespace led {

// A read-only list of the station's windows: whole-row selection, no row heads, every row the
// same height and no column ever measured against its cells, so that thousands of rows stay
// cheap to show.
QTableView* MakeListView(const char* objectName);

}  // namespace led
