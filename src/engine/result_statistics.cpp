/*
 * Folds passing values into a column's running minimum, maximum and sum, and formats one of them,
 * or the average, as the statistics list's text.
 */
#include "engine/result_statistics.h"

#include <algorithm>

#include "common/printf.h"

namespace led {

void ColumnStatistics::Add(double value) {
    minimum = std::min(minimum, value);
    maximum = std::max(maximum, value);
    sum += value;
    ++count;
}

std::string StatisticText(const ColumnStatistics& statistics, StatisticRow row, int decimals) {
    if (statistics.count == 0)
        return "0";
    switch (row) {
        case StatisticRow::Minimum:
            return Printf("%0.*f", decimals, statistics.minimum);
        case StatisticRow::Maximum:
            return Printf("%0.*f", decimals, statistics.maximum);
        case StatisticRow::Average:
            break;
    }
    // The average is the sum divided by the count of passing values. The count is non-zero here
    // because an empty column already returned "0".
    return Printf("%0.*f", decimals, statistics.sum / statistics.count);
}

}  // namespace led
