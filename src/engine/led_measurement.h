#pragma once

#include <array>
#include <vector>

#include "common/xy_point.h"
#include "engine/recipe.h"
#include "instruments/spectrometer_library.h"

namespace led {

enum class ItemVerdict {
    NotMeasured,  // not reached, passed over (unknown type, VZ outside the mixed normal routine)
    Unjudged,     // measured, judging left out (VF items while the VF average is on)
    Passed,
    Failed,
};

// The result of one test item for the LED in hand. An XYZ item keeps x and y; every other
// type keeps value, already corrected by its CalibrationWay once judged.
struct ItemResult {
    double value = 0.0;
    double x = 0.0;
    double y = 0.0;
    ItemVerdict verdict = ItemVerdict::NotMeasured;

    bool Measured() const { return verdict != ItemVerdict::NotMeasured; }
    bool Passed() const { return verdict == ItemVerdict::Passed; }
    bool Failed() const { return verdict == ItemVerdict::Failed; }
};

inline constexpr int kPlotStride = 8;  // the spectrum plot draws every 8th pixel
inline constexpr int kPlotPoints = kMaxPixels / kPlotStride;

// What the spectrum plot draws of one acquisition: every 8th pixel, and the peak over all
// pixels (from 0, so it is 0 when no value is above 0).
struct SpectrumTrace {
    std::array<float, kPlotPoints> values{};
    std::array<float, kPlotPoints> wavelengths{};  // nm
    double peak = 0.0;
};

// Horizontal plot position of a wavelength: 150 nm at 0, 900 nm at 360.
inline int SpectrumPlotX(float wavelength_nm) {
    return static_cast<int>(static_cast<double>(wavelength_nm) * 0.48 - 72.0);
}

struct ChipMeasurement {
    std::vector<ItemResult> items;  // one per item of the chip's recipe list
    // Index of the item at which testing stopped, or the item count when the list was
    // completed; the items after it were not tested.
    int stopIndex = 0;
    bool spectrumTaken = false;
    bool spectrumGood = false;  // acquired and no raw count above saturation
    bool colourEvaluated = false;
    XyPoint colour;           // chromaticity as the spectrometer library gives it
    XyPoint correctedColour;  // after the XYZ item's correction; (0, 0) without an XYZ item
    SpectrumTrace plot;        // valid when spectrumTaken
};

// Chip 1's VF item whose judging waits for the VF readings of chips 2 and 3 (mixed light with
// VfAverage): the sum of the readings so far and their number.
struct PendingVfAverage {
    int item = -1;
    int readings = 0;
};

// Everything measured on one LED. A fresh one is made for every LED: nothing carries over.
struct LedMeasurement {
    std::array<ChipMeasurement, kChipSlots> chips;
    bool deadLed = false;
    // False when the chip arrangement's routine does not serve the recipe's drawing: nothing
    // was tested and the result row shows "NULL" in every item cell.
    bool measurable = true;
    // Per chip, whether its mixed-light routine completed its list (mixed light only; a chip
    // without items has nothing to fail and counts as completed).
    std::array<bool, kChipSlots> mixedResults{};
    PendingVfAverage vfAverage;

    // Sized to the recipe's item lists, every item not measured.
    static LedMeasurement For(const Recipe& recipe);
};

}  // namespace led
