/*
 * Runs the mixed-light pass on chip 1 after the per-chip routines. One combined acquisition feeds
 * chip 1's optical items, and its IV items are read with chips 2 and 3 driven alongside. The loop
 * stops at the first failed item without contTest and records that index as stopIndex. LampOff and
 * stopIndex equal to the item count are reached only when the list completes.
 */
#include "engine/mixed_light_optics.h"

#include "engine/judge_item.h"
#include "engine/optical_items.h"

namespace led {
namespace {

double MixedIv(SmuLibrary& smu, const Recipe& recipe) {
    const ChipSetup& c1 = recipe.chips[0];
    const ChipSetup& c2 = recipe.chips[1];
    const ChipSetup& c3 = recipe.chips[2];
    // Chips 2 and 3 get their keep-light voltage and current first, so chip 1's IV reading is
    // taken with all three chips lit.
    smu.SmuSetMixDrive(c2.KeepLightVoltage, c3.KeepLightVoltage, c2.KeepLightCurrent,
                       c3.KeepLightCurrent);
    const double reading = smu.SmuMeasureIV(1, static_cast<int>(c1.Optic), c1.KeepLightVoltage,
                                            c1.KeepLightCurrent, c1.KeepLightDelay, 1);
    // A negative reading is recorded as 0.
    return reading < 0.0 ? 0.0 : reading;
}

}  // namespace

bool RunMixedLightOptics(SmuLibrary& smu, SpectrometerLibrary& spectrometer,
                         SpectrumAcquirer& acquirer, const Recipe& recipe, LedMeasurement& led) {
    const ChipSetup& setup = recipe.chips[0];
    ChipMeasurement& chip1 = led.chips[0];
    // Sizing the results to the recipe's list keeps index i valid for every item the loop reads.
    chip1.items.resize(setup.items.size());
    acquirer.AcquireMixed(chip1);
    const int count = static_cast<int>(setup.items.size());
    for (int i = 0; i < count; ++i) {
        const TestItem& item = setup.items[static_cast<size_t>(i)];
        ItemResult& result = chip1.items[static_cast<size_t>(i)];
        const std::optional<ItemType> type = item.Type();
        bool passed = false;
        if (type && IsOpticalType(*type)) {
            passed = MeasureOpticalItem(spectrometer, acquirer.Result(), *type, item, setup, chip1,
                                        result);
        } else if (type == ItemType::IV) {
            result.value = MixedIv(smu, recipe);
            passed = JudgeItem(item, result);
        } else {
            // Items of other types or unknown types keep the results the chip routine gave them,
            // and they neither pass nor stop the list.
            continue;
        }
        // A failure with contTest set goes on to the next item.
        if (!passed && !item.contTest) {
            chip1.stopIndex = i;
            return false;
        }
    }
    acquirer.LampOff();
    chip1.stopIndex = count;
    return true;
}

}  // namespace led
