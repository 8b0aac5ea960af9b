/*
 * Builds the shared normal table once, from a fixed seed, so every run reads the same deviates.
 */
#include "instruments/sim/random_draws.h"

namespace led {

NormalTable::NormalTable() : values_(kSize + kLongestRun) {
    LotRandom random(0x6E6F697365ull);
    for (std::size_t i = 0; i < kSize; ++i) {
        values_[i] = static_cast<float>(random.Normal());
    }
    // The first values repeat past kSize, so a run that starts near the end reads on without
    // wrapping.
    for (std::size_t i = 0; i < kLongestRun; ++i) {
        values_[kSize + i] = values_[i];
    }
}

const NormalTable& NormalTable::Instance() {
    static const NormalTable table;
    return table;
}

}  // namespace led
