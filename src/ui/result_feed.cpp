/*
 * Batches finished LED reports on a 40 ms single-shot timer and pushes each batch into the result
 * list, the counters, the bin counts and both plots. Run ends and recipe rebuilds flush the batch
 * before they touch the book, and clears drop it.
 */
#include "ui/result_feed.h"

#include "ui/chromaticity_plot.h"
#include "ui/plot_feed.h"
#include "ui/side_panel.h"
#include "ui/spectrum_plot.h"

namespace led {

ResultFeed::ResultFeed(SidePanel& side, SpectrumPlot& spectrum, ChromaticityPlot& chromaticity,
                       QObject* parent)
    : QObject(parent),
      side_(side),
      spectrum_(spectrum),
      chromaticity_(chromaticity),
      resultList_(book_),
      statistics_(book_),
      binStatistics_(book_) {
    refresh_.setSingleShot(true);
    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &ResultFeed::Flush);
    ShowCounters();
}

void ResultFeed::Receive(std::shared_ptr<const LedReport> report) {
    pending_.push_back(std::move(report));
    if (!refresh_.isActive())
        refresh_.start();
}

void ResultFeed::Flush() {
    refresh_.stop();
    if (pending_.empty())
        return;
    // Appending goes through the list model, which adds the reports to the book, so the bin counts
    // and counters that follow include this batch.
    resultList_.Append(pending_);
    binStatistics_.RefreshCounts();
    ShowCounters();

    points_.clear();
    for (const auto& report : pending_) {
        if (report->gradingPoint)
            points_.push_back(*report->gradingPoint);
    }
    chromaticity_.AppendPoints(points_);
    // Only the newest report's spectra are shown; pending_ is not empty here, so back() exists.
    ShowSpectra(spectrum_, pending_.back()->measurement);
    pending_.clear();
}

void ResultFeed::EndOfRun() {
    // Flushing first lets the statistics include the last batch.
    Flush();
    statistics_.Refresh();
    binStatistics_.RefreshAll();
}

void ResultFeed::Rebuild(const Recipe& recipe, int machineType) {
    // Pending reports go into the old book before it is rebuilt.
    Flush();
    book_.Rebuild(recipe, machineType);
    resultList_.Reload();
    statistics_.Reload();
    binStatistics_.Reload();
    ShowCounters();
    spectrum_.SetChipsDrawn(ChipsWithSpectra(recipe));
    chromaticity_.SetQuadrangles(ChromaticityBins(recipe));
}

void ResultFeed::Clear() {
    // What is still on its way belongs to the data being cleared.
    refresh_.stop();
    pending_.clear();
    book_.Clear();
    resultList_.Reload();
    statistics_.Refresh();
    binStatistics_.RefreshAll();
    ShowCounters();
    chromaticity_.ClearPoints();
}

void ResultFeed::TickSpeed() {
    book_.TickSpeed();
    ShowCounters();
}

void ResultFeed::ShowCounters() {
    const auto text = [](const std::string& s) { return QString::fromStdString(s); };
    side_.ShowCounters({text(book_.TotalText()), text(book_.GoodText()), text(book_.FailedText()),
                        text(book_.YieldText()), text(book_.TestTimeText()),
                        text(book_.SpeedText())});
}

}  // namespace led
