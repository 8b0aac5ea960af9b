// Grading one LED against a full table of 500 bins, four limit pairs and one quadrangle, that
// no row matches, so that every row is tried.
#include <benchmark/benchmark.h>

#include "common/printf.h"
#include "grading/bin_lookup.h"
#include "grading/selected_columns.h"

namespace led {
namespace {

constexpr int kBins = 500;

BinTable EmptyTable() {
    BinTable table;
    table.columnCounts = {16, 0, 0};
    for (const char* item : {"VF", "IV", "WL", "CCT"}) {
        table.columnNames.insert(table.columnNames.end(), 2, std::string("C1-") + item);
    }
    table.columnNames.insert(table.columnNames.end(), 8, "C1-XYZ");
    table.ResizeBins(kBins);
    return table;
}

void SetLimits(BinTable& table, int bin, int pair, double lower, double upper) {
    table.SetCell(bin, 2 * pair, Printf("%f", lower));
    table.SetCell(bin, 2 * pair + 1, Printf("%f", upper));
}

void SetQuadrangle(BinTable& table, int bin, std::initializer_list<double> corners) {
    int column = 8;
    for (double value : corners)
        table.SetCell(bin, column++, Printf("%0.4f", value));
}

// The hardest case: the LED passes every limit pair and lies inside every quadrangle's
// bounding box but outside the quadrangle, so every row is checked to its last group.
BinTable WorstCaseTable() {
    BinTable table = EmptyTable();
    for (int bin = 0; bin < kBins; ++bin) {
        SetLimits(table, bin, 0, 2.8, 3.4);
        SetLimits(table, bin, 1, 100, 900);
        SetLimits(table, bin, 2, 450, 470);
        SetLimits(table, bin, 3, 4500, 5500);
        // A diamond of half-width 0.02 around (0.33 + 0.00001 bin, 0.33).
        const double cx = 0.33 + 0.00001 * bin;
        const double cy = 0.33;
        SetQuadrangle(table, bin, {cx, cy - 0.02, cx + 0.02, cy, cx, cy + 0.02, cx - 0.02, cy});
    }
    return table;
}

// A generated grading: 5 VF steps x 5 IV steps x 4 WL steps, one CCT range, and 5
// quadrangles side by side; the LED's chromaticity lies above the quadrangles' strip.
BinTable GridTable() {
    BinTable table = EmptyTable();
    for (int bin = 0; bin < kBins; ++bin) {
        const int vf = bin % 5, iv = bin / 5 % 5, wl = bin / 25 % 4, tile = bin / 100;
        SetLimits(table, bin, 0, 2.8 + 0.1 * vf, 2.9 + 0.1 * vf);
        SetLimits(table, bin, 1, 100 + 200 * iv, 300 + 200 * iv);
        SetLimits(table, bin, 2, 450 + 5 * wl, 455 + 5 * wl);
        SetLimits(table, bin, 3, 4500, 5500);
        const double x0 = 0.30 + 0.02 * tile;
        SetQuadrangle(table, bin,
                      {x0, 0.30, x0 + 0.02, 0.305, x0 + 0.021, 0.345, x0 + 0.001, 0.34});
    }
    return table;
}

void RunNoMatch(benchmark::State& state, const BinTable& table, double x, double y) {
    const std::vector<SelectedColumn> selected =
        BuildSelectedColumns(table, {{{"VF", "IV", "WL", "CCT", "XYZ"}, {}, {}}}, 1);
    const std::vector<LookupReading> readings{
        {3.05, 0, 0}, {500, 0, 0}, {462, 0, 0}, {5000, 0, 0}, {0, x, y}};
    if (selected.size() != 5 || BinLookup(table, selected, readings)) {
        state.SkipWithError("the table does not give the intended no-match case");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(BinLookup(table, selected, readings));
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_BinLookupNoMatchWorstCase(benchmark::State& state) {
    RunNoMatch(state, WorstCaseTable(), 0.345, 0.345);
}
BENCHMARK(BM_BinLookupNoMatchWorstCase)->Unit(benchmark::kMicrosecond);

void BM_BinLookupNoMatchGrid(benchmark::State& state) {
    RunNoMatch(state, GridTable(), 0.345, 0.36);
}
BENCHMARK(BM_BinLookupNoMatchGrid)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace led
