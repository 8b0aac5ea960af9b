/*
 * Applies an item's calibration to a reading and judges the result against the item's limits.
 */
#include "engine/judge_item.h"

namespace led {
namespace {

// Offset adds and Multiple scales. Both, and any value outside the enum, give factor * value +
// offset, so factor 1.02, offset -0.05 and value 3.00 give 3.01.
double Correct(CalibrationWay way, double factor, double offset, double value) {
    switch (way) {
        case CalibrationWay::Offset:
            return value + offset;
        case CalibrationWay::Multiple:
            return factor * value;
        case CalibrationWay::Both:
            break;
    }
    return factor * value + offset;
}

}  // namespace

double CorrectValue(const TestItem& item, double value) {
    return Correct(item.calibrationWay, item.calMul, item.calAdd, value);
}

XyPoint CorrectColour(const TestItem& item, XyPoint colour) {
    // x is corrected with calMul and calAdd, and y with calMulY and calAddY, both in the item's
    // one calibration way.
    return {Correct(item.calibrationWay, item.calMul, item.calAdd, colour.x),
            Correct(item.calibrationWay, item.calMulY, item.calAddY, colour.y)};
}

bool JudgeItem(const TestItem& item, ItemResult& result) {
    // The corrected value replaces the raw one, so judging the same result twice corrects it
    // twice.
    result.value = CorrectValue(item, result.value);
    const bool passed = item.min <= result.value && result.value <= item.max;
    result.verdict = passed ? ItemVerdict::Passed : ItemVerdict::Failed;
    return passed;
}

}  // namespace led
