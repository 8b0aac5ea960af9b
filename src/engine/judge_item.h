#pragma once

#include "common/xy_point.h"
#include "engine/led_measurement.h"
#include "engine/recipe.h"

namespace led {

// The item's value corrected by its CalibrationWay: offset adds CalibrationParameter+,
// multiple scales by CalibrationParameter*, both does the one then the other.
double CorrectValue(const TestItem& item, double value);

// An XYZ item's correction of a chromaticity point: x by x* and x+, y by y* and y+.
XyPoint CorrectColour(const TestItem& item, XyPoint colour);

// Corrects result.value, keeps it, and judges it against Min <= value <= Max (both limits
// included; a value that is not a number fails). Returns whether it passed.
bool JudgeItem(const TestItem& item, ItemResult& result);

}  // namespace led
