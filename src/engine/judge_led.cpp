/*
 * Decides the bin and the good flag of one measured LED from the recipe and its measurement.
 * JudgeLed checks in a fixed order: the dead-LED flag, then the measurable flag, then the first
 * failed item found by FirstFailBin, and only after those the bin table. For the table lookup,
 * ReadingOf builds one reading per selected column, and the readings line up index for index with
 * the selected columns handed to BinLookup.
 */
#include "engine/judge_led.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "grading/bin_lookup.h"

namespace led {
namespace {

// The FailBin of the first failed item, chips in order and items in list order.
std::optional<int> FirstFailBin(const Recipe& recipe, const LedMeasurement& measurement) {
    // The count is clamped to kChipSlots so the chip index stays inside both chips arrays.
    const int chips = std::min(recipe.ChipsInUse(), kChipSlots);
    for (int chip = 0; chip < chips; ++chip) {
        const std::vector<TestItem>& items = recipe.chips[static_cast<size_t>(chip)].items;
        const std::vector<ItemResult>& results = measurement.chips[static_cast<size_t>(chip)].items;
        // Both lists bound the loop, so an item past the end of the shorter of the recipe and
        // measurement lists is never taken as failed.
        for (size_t i = 0; i < items.size() && i < results.size(); ++i) {
            if (results[i].Failed())
                return items[i].failBin;
        }
    }
    return std::nullopt;
}

// A column that names no item of the measurement reads as not a number and so never matches.
LookupReading ReadingOf(const LedMeasurement& measurement, const SelectedColumn& column) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    if (column.chip < 0 || column.chip >= kChipSlots)
        return {kNaN, kNaN, kNaN};
    const std::vector<ItemResult>& items =
        measurement.chips[static_cast<size_t>(column.chip)].items;
    if (column.item < 0 || static_cast<size_t>(column.item) >= items.size()) {
        return {kNaN, kNaN, kNaN};
    }
    const ItemResult& result = items[static_cast<size_t>(column.item)];
    return {result.value, result.x, result.y};
}

}  // namespace

LedJudgement JudgeLed(const Recipe& recipe, const std::vector<SelectedColumn>& selected,
                      const LedMeasurement& measurement) {
    // The dead-LED check runs first, so it wins over every other outcome, an unmeasurable LED
    // included.
    if (measurement.deadLed)
        return {.bin = recipe.DeadLed[1], .good = false};
    if (!measurement.measurable)
        return {.bin = recipe.intFailBin, .good = false};
    // Any failed item ends the judgement before the bin table is consulted, and good stays false.
    if (const std::optional<int> failBin = FirstFailBin(recipe, measurement)) {
        return {.bin = *failBin, .good = false};
    }
    // Without a table the LED still counts as good, and intFailBin serves as its bin.
    if (recipe.binTable.IsAbsent())
        return {.bin = recipe.intFailBin, .good = true};
    std::vector<LookupReading> readings;
    readings.reserve(selected.size());
    for (const SelectedColumn& column : selected)
        readings.push_back(ReadingOf(measurement, column));
    // If no row matches, intFailBin is used while good stays true, so a good LED can carry the
    // same bin as an unmeasurable one.
    const std::optional<int> bin = BinLookup(recipe.binTable, selected, readings);
    return {.bin = bin.value_or(recipe.intFailBin), .good = true};
}

}  // namespace led
