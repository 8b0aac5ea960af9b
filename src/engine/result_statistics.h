#pragma once

#include <string>

namespace led {

// Minimum, maximum and sum of the passing values of one display column since the last
// clearing. The minimum starts at 100000 and the maximum at 0, the statistics list's start
// values; while nothing has passed the list shows "0" anyway.
struct ColumnStatistics {
    double minimum = 100000.0;
    double maximum = 0.0;
    double sum = 0.0;
    int count = 0;

    void Add(double value);
};

enum class StatisticRow { Minimum = 0, Maximum = 1, Average = 2 };
inline constexpr int kStatisticRows = 3;
inline constexpr const char* kStatisticRowLabels[kStatisticRows] = {"最小值", "最大值", "平均值"};

// The statistics cell text, "%0.<decimals>f"; "0" while the column has no passing value.
std::string StatisticText(const ColumnStatistics& statistics, StatisticRow row, int decimals);

}  // namespace led
