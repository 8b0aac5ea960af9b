#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display_columns.h"
#include "engine/led_report.h"
#include "engine/recipe.h"
#include "engine/result_rows.h"
#include "engine/result_statistics.h"
#include "engine/speed_meter.h"
#include "engine/test_counters.h"

namespace led {

// How the result list shows the stored rows: the newest up to 1000, or only the newest one.
enum class ListMode { List, SingleLine };

// The non-GUI data of the result display: the result rows as texts, the statistics of every item
// column, the bin statistics and the side panel texts, all fed by the LED reports of the test
// cycle. The data log is written from the same texts, so log and display always agree.
//
// Not thread-safe: it lives on the GUI thread, which receives the worker's reports through
// queued calls and reads the texts for painting. The string_views it hands out stay valid until
// the next Add, Clear or Rebuild.
class ResultBook {
  public:
    static constexpr int kMaxStoredRows = 10000;
    static constexpr int kMaxListedRows = 1000;

    ResultBook();
    ResultBook(const Recipe& recipe, int machineType);

    // For a new recipe or bin count: the column table, the parameter texts and the bin codes
    // are taken again, the rows and the statistics are emptied. The counters are the test
    // cycle's and stay as the last report gave them.
    void Rebuild(const Recipe& recipe, int machineType);
    // Clearing of the test data: rows, statistics and counters to nothing, parameter rows off.
    void Clear();
    // One finished LED: its row is formatted once here, its passing values counted.
    void Add(const LedReport& report);

    // The item columns, chip after chip and item after item.
    const std::vector<DisplayColumn>& ItemColumns() const { return columns_; }

    // The result list's columns: "Num", one per item column, "BIN", "BinCode".
    int ListColumnCount() const { return static_cast<int>(columns_.size()) + 3; }
    std::string_view ListHead(int column) const;

    // The stored rows, row 0 the oldest kept; a cell per result list column.
    int StoredRowCount() const { return rows_.Count(); }
    std::string_view StoredCell(int row, int column) const;

    // The result list as shown: the parameter rows on top when on, then the newest row first.
    void SetListMode(ListMode mode) { mode_ = mode; }
    ListMode Mode() const { return mode_; }
    void ShowParameterRows(bool shown) { parameterRowsShown_ = shown; }
    bool ParameterRowsShown() const { return parameterRowsShown_; }
    int ViewRowCount() const;
    std::string_view ViewCell(int row, int column) const;

    // The statistics list: minimum, maximum and average of each item column.
    std::string StatisticCell(StatisticRow row, int itemColumn) const;

    // The bin statistics list: bins 0 to the machine's bin count - 1.
    int BinCount() const { return machineType_; }
    std::string BinCountText(int bin) const;
    std::string BinPercentText(int bin) const;  // without the "%"

    // The side panel.
    std::string TotalText() const;
    std::string GoodText() const;
    std::string FailedText() const;
    std::string YieldText() const;  // with its "%"
    const std::string& TestTimeText() const { return testTimeText_; }
    std::string SpeedText() const;
    // The speed refresh, once a minute (SpeedMeter's rule, counted from the first report).
    void TickSpeed();

  private:
    void AddItemCells(const LedMeasurement& measurement, RowText& row);
    void CountPassingValues(const LedMeasurement& measurement);
    int StoredRowOfViewRow(int row) const;

    std::vector<DisplayColumn> columns_;
    std::vector<std::array<std::string, kParameterRows>> parameterCells_;
    std::vector<std::string> binCodes_;
    int machineType_ = 0;

    ResultRing rows_{kMaxStoredRows};
    std::vector<ColumnStatistics> statistics_;
    CounterSnapshot counters_;
    std::string testTimeText_ = "0.00";
    int speed_ = 0;
    SpeedMeter speedMeter_ = StartedSpeedMeter();

    ListMode mode_ = ListMode::List;
    bool parameterRowsShown_ = false;
};

}  // namespace led
