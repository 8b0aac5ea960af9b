/*
 * Reads the local clock through localtime_r and formats a broken-down time as the save-time text,
 * turning tm's years since 1900 and zero-based month into calendar numbers.
 */
#include "common/save_time.h"

#include "common/printf.h"

namespace led {

std::tm LocalTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::string SaveTimeText(const std::tm& time) {
    return Printf("%d-%d-%d %d:%d", time.tm_year + 1900, time.tm_mon + 1, time.tm_mday,
                  time.tm_hour, time.tm_min);
}

}  // namespace led
