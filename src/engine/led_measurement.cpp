/*
 * Builds an empty measurement whose per-chip result lists hold one NotMeasured entry per recipe
 * item, so results can be indexed by the recipe's item positions.
 */
#include "engine/led_measurement.h"

namespace led {

LedMeasurement LedMeasurement::For(const Recipe& recipe) {
    LedMeasurement measurement;
    for (size_t chip = 0; chip < measurement.chips.size(); ++chip) {
        measurement.chips[chip].items.resize(recipe.chips[chip].items.size());
    }
    return measurement;
}

}  // namespace led
