#pragma once

#include <vector>

#include "engine/led_measurement.h"
#include "engine/recipe.h"
#include "grading/selected_columns.h"

namespace led {

struct LedJudgement {
    int bin = 0;
    bool good = false;  // the LED passed every item it was judged on
};

// The bin of a measured LED: chip 1's dead-LED bin (DeadLed[1]) for a dead LED; intFailBin for
// an LED that was not measurable; else the FailBin of the first failed item, chips in order and
// items in list order (items not measured or not judged do not fail); else the LED is good and
// its bin is the first bin-table row it matches, or intFailBin with no table or no match.
// The bin is returned as the operator typed it and may be 500 or more: the caller shows and
// records a bin not below MachineType as 0 and never indexes a table with it unchecked.
LedJudgement JudgeLed(const Recipe& recipe, const std::vector<SelectedColumn>& selected,
                      const LedMeasurement& measurement);

}  // namespace led
