/*
 * Times how a ResultBook takes LED reports and how a data log is built from a full book, both on
 * the widest recipe. WideRecipe fills every chip slot with eighteen items and names 50 bins, and
 * WideReport marks each item as measured and passed. BM_AddReport adds one report per iteration,
 * changing its index and tested count each time. BM_DataLogOf10000Rows first fills the book to
 * ResultBook::kMaxStoredRows and then measures DataLogBytes alone.
 */
#include <benchmark/benchmark.h>

#include <ctime>

#include "common/printf.h"
#include "engine/result_book.h"
#include "reports/data_log.h"

namespace led {
namespace {

// Three chips of 18 items each (one XYZ per chip): the widest row a recipe can give.
Recipe WideRecipe() {
    Recipe recipe;
    // Arrangement 4 is the one the recipe description lists as 四脚三晶.
    recipe.intChip = 4;
    const char* types[] = {"IR", "VR", "VF", "VF(2)", "IF", "IV", "IE", "LE", "LV",
                           "XYZ", "WL", "PWL", "DeltaWL", "PUR", "CCT", "CRI", "DVF", "THY"};
    for (ChipSetup& chip : recipe.chips) {
        for (const char* type : types)
            chip.items.push_back({.name = type});
    }
    // Bin codes B0..B49 match the 50 bins the books below are made with.
    recipe.binTable.ResizeBins(50);
    for (int bin = 0; bin < 50; ++bin)
        recipe.binTable.SetBinCode(bin, Printf("B%d", bin));
    return recipe;
}

LedReport WideReport(const Recipe& recipe) {
    LedReport report;
    report.measurement = LedMeasurement::For(recipe);
    for (ChipMeasurement& chip : report.measurement.chips) {
        double v = 1.234567;
        for (ItemResult& item : chip.items) {
            // Each item's value is 1.7 times the one before, so the printed numbers grow from one
            // column to the next.
            item = {.value = v, .x = 0.3123, .y = 0.3345, .verdict = ItemVerdict::Passed};
            v *= 1.7;
        }
        // A stop index of the item count marks every item as reached.
        chip.stopIndex = static_cast<int>(chip.items.size());
    }
    report.shownBin = 7;
    report.testTimeMs = 12.5;
    return report;
}

void BM_AddReport(benchmark::State& state) {
    const Recipe recipe = WideRecipe();
    ResultBook book(recipe, 50);
    LedReport report = WideReport(recipe);
    for (auto _ : state) {
        // Index and tested count change on each add so that no two stored rows are identical.
        ++report.index;
        ++report.counters.tested;
        book.Add(report);
    }
    state.counters["columns"] = static_cast<double>(book.ItemColumns().size());
}
BENCHMARK(BM_AddReport);

void BM_DataLogOf10000Rows(benchmark::State& state) {
    const Recipe recipe = WideRecipe();
    ResultBook book(recipe, 50);
    LedReport report = WideReport(recipe);
    // The book holds exactly its maximum number of rows before the data log is timed.
    for (int i = 0; i < ResultBook::kMaxStoredRows; ++i) {
        report.index = i;
        book.Add(report);
    }
    // A zeroed time gives every iteration the same header date, so only the rows are measured.
    std::tm now{};
    for (auto _ : state)
        benchmark::DoNotOptimize(DataLogBytes(book, now));
}
BENCHMARK(BM_DataLogOf10000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace led
