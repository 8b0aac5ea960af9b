/*
 * Measures and judges one optical test item from the spectrum already acquired for a chip.
 * MeasureOpticalItem first fails the item when the chip's spectrum is not good. For the
 * colour-based types it then evaluates chromaticity, once per chip and afresh for every XYZ item.
 * It judges XYZ by whether the corrected point lies inside the chip's quadrangle; any other type
 * is read through OpticalValue and handed to JudgeItem. The chip's colourEvaluated flag is the
 * state shared between successive items of one chip.
 */
#include "engine/optical_items.h"

#include "engine/judge_item.h"
#include "grading/bin_lookup.h"
#include "grading/point_in_quadrangle.h"

namespace led {
namespace {

// These are the types for which the chip's chromaticity is evaluated before the value is read.
bool NeedsColour(ItemType type) {
    return type == ItemType::WL || type == ItemType::PUR || type == ItemType::CCT ||
           type == ItemType::CRI || type == ItemType::XYZ;
}

// Stores the library's chromaticity on the chip and marks it as evaluated, so later items of the
// same chip reuse it.
void EvaluateColour(SpectrometerLibrary& spectrometer, ChipMeasurement& chip) {
    spectrometer.UpdateColour();
    chip.colour.x = spectrometer.GetChromaticityX();
    chip.colour.y = spectrometer.GetChromaticityY();
    chip.colourEvaluated = true;
}

// index is one of EmissionResult's k constants, and the stored float is widened to double.
double ResultFloat(const EmissionResult& records, int index) {
    return static_cast<double>(records.values[static_cast<size_t>(index)]);
}

// The item is judged, graded and shown on the corrected colour: the correction measured against
// the standard LED has to reach the bin, not only the plot.
bool JudgeXyz(const TestItem& item, const ChipSetup& setup, ChipMeasurement& chip,
              ItemResult& result) {
    // result.value is not set here: an XYZ result carries only x and y.
    chip.correctedColour = CorrectColour(item, chip.colour);
    result.x = chip.correctedColour.x;
    result.y = chip.correctedColour.y;
    const bool passed =
        PointInQuadrangle(result.x, result.y, setup.xyzQuadrangle, kQuadrangleTolerance);
    result.verdict = passed ? ItemVerdict::Passed : ItemVerdict::Failed;
    return passed;
}

double OpticalValue(SpectrometerLibrary& spectrometer, const EmissionResult& records, ItemType type,
                    const ChipSetup& setup, const ChipMeasurement& chip) {
    switch (type) {
        case ItemType::IE:
            return spectrometer.GetRadiometricValue(static_cast<int>(RadiometricQuantity::IE),
                                                    setup.IntegrationTime);
        case ItemType::LV:
            return spectrometer.GetRadiometricValue(static_cast<int>(RadiometricQuantity::LV),
                                                    setup.IntegrationTime);
        case ItemType::LE:
            return spectrometer.GetRadiometricValue(static_cast<int>(RadiometricQuantity::LE),
                                                    setup.IntegrationTime);
        case ItemType::WL:
            // An intWLStep of 0 selects the 1 nm dominant-wavelength routine, and any other value
            // selects the 5 nm one. Both use the chip's chromaticity, which NeedsColour has
            // already made sure was evaluated.
            return setup.intWLStep == 0
                       ? spectrometer.DominantWavelength1nm(chip.colour.x, chip.colour.y)
                       : spectrometer.DominantWavelength5nm(chip.colour.x, chip.colour.y);
        case ItemType::PWL:
            return ResultFloat(records, EmissionResult::kPeakWl);
        case ItemType::DeltaWL:
            return ResultFloat(records, EmissionResult::kDeltaWl);
        case ItemType::PUR:
            return ResultFloat(records, EmissionResult::kPurity);
        case ItemType::CCT:
            return ResultFloat(records, EmissionResult::kCct);
        case ItemType::CRI:
            return ResultFloat(records, EmissionResult::kCri);
        // XYZ never reaches this switch, and non-optical types give 0.
        default:
            return 0.0;
    }
}

}  // namespace

bool MeasureOpticalItem(SpectrometerLibrary& spectrometer, const EmissionResult& records,
                        ItemType type, const TestItem& item, const ChipSetup& setup,
                        ChipMeasurement& chip, ItemResult& result) {
    // Without a good spectrum the item fails before the library is touched, and the chip's colour
    // state is left as it is.
    if (!chip.spectrumGood) {
        result = {.value = 0.0, .x = 0.0, .y = 0.0, .verdict = ItemVerdict::Failed};
        return false;
    }
    // Example: for a chip listing WL, then XYZ, then CCT, WL triggers the evaluation, XYZ
    // evaluates again, and CCT reuses the stored colour.
    if (NeedsColour(type) && (type == ItemType::XYZ || !chip.colourEvaluated)) {
        EvaluateColour(spectrometer, chip);
    }
    if (type == ItemType::XYZ)
        return JudgeXyz(item, setup, chip, result);
    result.value = OpticalValue(spectrometer, records, type, setup, chip);
    // For items other than XYZ, result.x and result.y keep whatever they held before.
    return JudgeItem(item, result);
}

}  // namespace led
