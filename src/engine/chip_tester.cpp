/*
 * Runs one chip's test items in list order through the source-measure unit and the spectrometer,
 * and judges each value as soon as it is read. Run looks up the routine's Traits and hands them to
 * RunList. RunList takes the spectrum and the held reverse readings first when the traits ask for
 * them, then walks the item list. For mixed routines, ContinueVfAverage carries chip 0's deferred
 * VF item through the later chips. led.vfAverage holds that pending average between calls and is
 * judged only in the call for the last chip slot, so chip 0 has to be run first on the same
 * LedMeasurement.
 */
#include "engine/chip_tester.h"

#include <algorithm>
#include <cmath>

#include "engine/delay_micros.h"
#include "engine/judge_item.h"
#include "engine/optical_items.h"

namespace led {

// Per-routine switches that RunList and MeasureElectrical check instead of testing the routine
// itself.
struct ChipTester::Traits {
    bool keepLight;      // the items are read while the keep-light drive stays on
    bool mixed;          // a routine of the mixed-light package
    bool reverseItems;   // IR and VR (and, one-shot mixed, VZ) are measured
    bool spectrumFirst;  // the spectrum is taken before the first item
    bool opticalItems;   // the routine reads the optical items from the chip's spectrum
};

namespace {

constexpr double kKeepLightIrMaxCurrent = 0.1;  // mA: the held IR reading's drive is capped
// Passed to SmuOutputOff after each held VR reading, before the next held item is driven.
constexpr int kSettleAfterHeldVr = 600;

// Gives the magnitude scaled by 1000, so a reading of -0.002 becomes 2.0.
double IrValue(double reading) {
    return std::fabs(reading) * 1000.0;
}

}  // namespace

// Each routine maps to one static row. NoReverseKeepLight, and any value outside the enum, fall
// through to the last row.
const ChipTester::Traits& ChipTester::TraitsOf(ChipRoutine routine) {
    // clang-format off
    static constexpr Traits kNormal             {false, false, true,  false, true};
    static constexpr Traits kKeepLight          {true,  false, true,  true,  true};
    static constexpr Traits kMixedNormal        {false, true,  true,  false, false};
    static constexpr Traits kMixedKeepLight     {true,  true,  true,  false, false};
    static constexpr Traits kNoReverseNormal    {false, false, false, true,  true};
    static constexpr Traits kNoReverseKeepLight {true,  false, false, true,  true};
    // clang-format on
    switch (routine) {
        case ChipRoutine::Normal:
            return kNormal;
        case ChipRoutine::KeepLight:
            return kKeepLight;
        case ChipRoutine::MixedNormal:
            return kMixedNormal;
        case ChipRoutine::MixedKeepLight:
            return kMixedKeepLight;
        case ChipRoutine::NoReverseNormal:
            return kNoReverseNormal;
        case ChipRoutine::NoReverseKeepLight:
            break;
    }
    return kNoReverseKeepLight;
}

ChipTester::ChipTester(SmuLibrary& smu, SpectrometerLibrary& spectrometer,
                       SpectrumAcquirer& acquirer, const Recipe& recipe,
                       const SystemSettings& settings)
    : smu_(smu),
      spectrometer_(spectrometer),
      acquirer_(acquirer),
      recipe_(recipe),
      settings_(settings) {}

bool ChipTester::Run(ChipRoutine routine, int chip, LedMeasurement& led) {
    // A chip outside 0..kChipSlots-1 returns false and leaves led untouched.
    if (chip < 0 || chip >= kChipSlots)
        return false;
    const Traits& traits = TraitsOf(routine);
    const bool completed = RunList(traits, chip, led);
    // A mixed routine can turn a completed list into false when the averaged VF item fails in the
    // last chip's call.
    return traits.mixed ? ContinueVfAverage(chip, completed, led) : completed;
}

bool ChipTester::RunList(const Traits& traits, int chip, LedMeasurement& led) {
    const ChipSetup& setup = recipe_.chips[static_cast<size_t>(chip)];
    ChipMeasurement& out = led.chips[static_cast<size_t>(chip)];
    // Sized to the item list so that result i always belongs to item i, including items that are
    // passed over.
    out.items.resize(setup.items.size());
    const int count = static_cast<int>(setup.items.size());
    // A chip with no items counts as completed, with stop index 0.
    if (count == 0) {
        out.stopIndex = 0;
        return true;
    }
    // The early spectrum is taken only when the chip has optical items to read from it.
    if (traits.spectrumFirst && setup.HasOpticalItems())
        acquirer_.AcquireChip(chip, out);
    // Held IR and VR readings come before the keep-light drive is switched on. A failure there
    // ends the chip with the stop index set by HeldReverseItems.
    if (traits.keepLight && traits.reverseItems && !HeldReverseItems(chip, out))
        return false;
    if (traits.keepLight) {
        smu_.SmuSourceOn(setup.KeepLightVoltage, setup.KeepLightCurrent);
        smu_.SmuDelay(DelayMicros(setup.KeepLightDelay));
    }
    // VF is deferred only for mixed routines with VfAverage set to 1.
    const bool deferVf = traits.mixed && recipe_.VfAverage == 1;
    for (int i = 0; i < count; ++i) {
        const TestItem& item = setup.items[static_cast<size_t>(i)];
        ItemResult& result = out.items[static_cast<size_t>(i)];
        const std::optional<ItemType> type = item.Type();
        if (!type)
            continue;
        bool passed = false;
        if (IsReverseType(*type)) {
            // Held readings were taken before; VZ is measured only by the one-shot mixed routine.
            if (!traits.reverseItems || traits.keepLight)
                continue;
            if (*type == ItemType::VZ && !traits.mixed)
                continue;
            passed = MeasureElectrical(traits, *type, chip, item, result);
        } else if (IsOpticalType(*type)) {
            if (!traits.opticalItems)
                continue;
            // Without an early spectrum, it is acquired at the first optical item, as long as
            // out.spectrumTaken is still false.
            if (!out.spectrumTaken)
                acquirer_.AcquireChip(chip, out);
            passed = MeasureOpticalItem(spectrometer_, acquirer_.Result(), *type, item, setup, out,
                                        result);
        } else if (*type == ItemType::VF && deferVf) {
            // The reading is stored uncorrected and unjudged, and the stop check is skipped. Only
            // chip 0 starts the average, and a later VF item on chip 0 overwrites led.vfAverage,
            // so the last VF item is the one averaged.
            result.value = MeasureVF(traits, chip, item);
            result.verdict = ItemVerdict::Unjudged;
            if (chip == 0)
                led.vfAverage = {.item = i, .readings = 1};
            continue;
        } else {
            passed = MeasureElectrical(traits, *type, chip, item, result);
        }
        // A failed item ends the list only when its ContTest is off, and stopIndex names that
        // item.
        if (!passed && !item.contTest) {
            out.stopIndex = i;
            return false;
        }
    }
    if (traits.keepLight)
        smu_.SmuOutputOff(1, 0);
    // stopIndex equal to count marks the whole list as done.
    out.stopIndex = count;
    return true;
}

bool ChipTester::HeldReverseItems(int chip, ChipMeasurement& out) {
    const ChipSetup& setup = recipe_.chips[static_cast<size_t>(chip)];
    for (size_t i = 0; i < setup.items.size(); ++i) {
        const TestItem& item = setup.items[i];
        ItemResult& result = out.items[i];
        const std::optional<ItemType> type = item.Type();
        // Comparing the optional with IR or VR is false for an unknown type, which is passed over
        // here.
        if (type == ItemType::IR) {
            smu_.SmuSourceOn(setup.KeepLightVoltage,
                             std::min(setup.KeepLightCurrent, kKeepLightIrMaxCurrent));
            smu_.SmuDelay(DelayMicros(setup.KeepLightDelay));
            result.value = IrValue(smu_.SmuHoldMeasureIR(item.delayMs));
        } else if (type == ItemType::VR) {
            smu_.SmuSourceOn(setup.KeepLightVoltage, setup.KeepLightCurrent);
            smu_.SmuDelay(DelayMicros(setup.KeepLightDelay));
            result.value = smu_.SmuHoldMeasureVR(item.delayMs);
        } else {
            continue;
        }
        // Each held reading is judged at once, so a failure stops the chip before any later held
        // item is driven.
        if (!JudgeItem(item, result) && !item.contTest) {
            out.stopIndex = static_cast<int>(i);
            return false;
        }
        if (type == ItemType::VR)
            smu_.SmuOutputOff(1, kSettleAfterHeldVr);
    }
    return true;
}

bool ChipTester::MeasureElectrical(const Traits& traits, ItemType type, int chip,
                                   const TestItem& item, ItemResult& result) {
    const ChipSetup& setup = recipe_.chips[static_cast<size_t>(chip)];
    switch (type) {
        case ItemType::IF:
            // With keep-light, IF is read at the drive already on, and the item's vComp and iComp
            // are not used.
            result.value = traits.keepLight
                               ? smu_.SmuHoldMeasureIF(item.delayMs)
                               : smu_.SmuMeasureIF(item.vComp, item.iComp, item.delayMs);
            break;
        case ItemType::IR:
            result.value = IrValue(smu_.SmuMeasureIR(item.vComp, item.iComp, item.delayMs));
            break;
        case ItemType::VR:
        case ItemType::VZ:
            result.value = smu_.SmuMeasureVR(item.vComp, item.iComp, item.delayMs);
            break;
        case ItemType::VF:
            result.value = MeasureVF(traits, chip, item);
            break;
        case ItemType::DVF:
            result.value = smu_.SmuMeasureDVF(item.iComp, item.delayMs);
            break;
        case ItemType::THY:
            result.value = smu_.SmuMeasureTHY(item.vComp, item.iComp);
            break;
        case ItemType::IV:
            result.value = smu_.SmuMeasureIV(0, static_cast<int>(setup.Optic), item.vComp,
                                             item.iComp, item.delayMs, 1);
            // A negative IV reading is raised to 0 before it is corrected and judged.
            if (result.value < 0.0)
                result.value = 0.0;
            break;
        default:
            // Any other type is reported as failed, with no value written and no verdict set.
            return false;
    }
    return JudgeItem(item, result);
}

double ChipTester::MeasureVF(const Traits& traits, int chip, const TestItem& item) {
    double reading = traits.keepLight ? smu_.SmuHoldMeasureVF(item.delayMs)
                                      : smu_.SmuMeasureVF(item.vComp, item.iComp, item.delayMs);
    // The chip's offset is added only when SmuStatusFlag is false.
    if (!smu_.SmuStatusFlag())
        reading += VfOffset(chip);
    return reading;
}

bool ChipTester::ContinueVfAverage(int chip, bool completed, LedMeasurement& led) {
    PendingVfAverage& pending = led.vfAverage;
    // Nothing is pending, or this is chip 0's own call, so the result stays as it was.
    if (pending.item < 0 || chip == 0)
        return completed;
    const TestItem& item = recipe_.chips[0].items[static_cast<size_t>(pending.item)];
    ItemResult& result = led.chips[0].items[static_cast<size_t>(pending.item)];
    // A reading is added only when this chip completed its list and has items.
    if (completed && !recipe_.chips[static_cast<size_t>(chip)].items.empty()) {
        // The relays now reach this chip: chip 1's VF item drives it once more.
        double reading = smu_.SmuMeasureVF(item.vComp, item.iComp, item.delayMs);
        if (!smu_.SmuStatusFlag())
            reading += VfOffset(chip);
        result.value += reading;
        ++pending.readings;
    }
    if (chip != kChipSlots - 1)
        return completed;
    // The mean of the readings taken: a chip that stopped early adds none.
    result.value /= pending.readings;
    const int index = pending.item;
    pending.item = -1;
    // A failing average stops chip 0 at the VF item and returns false, even when this chip's own
    // list completed.
    if (!JudgeItem(item, result) && !item.contTest) {
        led.chips[0].stopIndex = index;
        return false;
    }
    return completed;
}

// Chip 0 uses VRoffsetA, chip 1 uses VRoffsetB, and any other chip uses VRoffsetC.
double ChipTester::VfOffset(int chip) const {
    switch (chip) {
        case 0:
            return settings_.VRoffsetA;
        case 1:
            return settings_.VRoffsetB;
        default:
            return settings_.VRoffsetC;
    }
}

}  // namespace led
