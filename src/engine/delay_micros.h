#pragma once

#include <algorithm>
#include <climits>

namespace led {

// A delay in ms as the unit's SmuDelay takes it (µs); a recipe's huge delay saturates instead of
// overflowing.
inline int DelayMicros(int ms) {
    return static_cast<int>(std::clamp<long long>(ms * 1000LL, INT_MIN, INT_MAX));
}

}  // namespace led
