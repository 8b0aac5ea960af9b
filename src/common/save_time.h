#pragma once

#include <ctime>
#include <string>

namespace led {

// The local time now, broken down.
std::tm LocalTimeNow();

// "%d-%d-%d %d:%d": year, month, day, hour, minute without leading zeros, as the station's
// files carry their save time (for example 2024-5-7 9:3).
std::string SaveTimeText(const std::tm& time);

}  // namespace led
