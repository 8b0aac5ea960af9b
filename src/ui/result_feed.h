#pragma once

#include <QObject>
#include <QTimer>
#include <memory>
#include <vector>

#include "engine/led_report.h"
#include "engine/result_book.h"
#include "ui/bin_statistics_model.h"
#include "ui/result_list_model.h"
#include "ui/statistics_model.h"

namespace led {

class ChromaticityPlot;
class SidePanel;
class SpectrumPlot;

// Everything the result display shows, fed by the finished LEDs on the GUI thread. However fast
// the LEDs come, the displays take them in batches at most 25 times a second: the result list
// appends the batch, the counters and bin counts follow, the spectrum plot shows the newest LED
// and the chromaticity plot gets the batch's points. The statistics and the bin percentages
// follow at the end of a run and after each single test.
class ResultFeed : public QObject {
    Q_OBJECT

  public:
    static constexpr int kRefreshMs = 40;

    ResultFeed(SidePanel& side, SpectrumPlot& spectrum, ChromaticityPlot& chromaticity,
               QObject* parent = nullptr);

    const ResultBook& Book() const { return book_; }
    ResultListModel& ResultList() { return resultList_; }
    StatisticsModel& Statistics() { return statistics_; }
    BinStatisticsModel& BinStatistics() { return binStatistics_; }

    // A finished LED: shown at the next refresh.
    void Receive(std::shared_ptr<const LedReport> report);
    // Shows what was received at once.
    void Flush();
    // A run or a single test has ended.
    void EndOfRun();

    // A new recipe or bin count: columns, parameter rows and bins afresh, no rows; the plots
    // take the recipe's chips and chromaticity bins.
    void Rebuild(const Recipe& recipe, int machineType);
    // "清空测试数据" and "重新测试": no rows, statistics or counters (the parameter rows go off).
    void Clear();
    // The speed refresh (once a minute).
    void TickSpeed();

    void SetListMode(ListMode mode) { resultList_.SetListMode(mode); }
    void ShowParameterRows(bool shown) { resultList_.ShowParameterRows(shown); }

  private:
    void ShowCounters();

    SidePanel& side_;
    SpectrumPlot& spectrum_;
    ChromaticityPlot& chromaticity_;
    ResultBook book_;
    ResultListModel resultList_;
    StatisticsModel statistics_;
    BinStatisticsModel binStatistics_;
    std::vector<std::shared_ptr<const LedReport>> pending_;
    std::vector<XyPoint> points_;  // reused between batches
    QTimer refresh_;
};

}  // namespace led
