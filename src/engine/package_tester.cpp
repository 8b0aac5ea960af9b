/*
 * Drives the test of one LED through its package. It builds a fresh measurement sized to the
 * recipe and refuses arrangements that do not serve the drawing. It then probes the LED's
 * orientation, switches the relays for each chip in turn and runs the chosen chip routine, and
 * finally runs the mixed-light pass when the recipe asks for it. The SpectrumAcquirer is owned
 * here and shared by reference with the chip tester and the orientation probe. It must therefore
 * be built before both of them, which the order of the member declarations ensures.
 */
#include "engine/package_tester.h"

#include <algorithm>

#include "engine/mixed_light_optics.h"

namespace led {
namespace {

// Arrangement 1 always gets a no-reverse routine, whatever mix_light says. Only the caller's
// mix_light choice leads to the mixed routines.
ChipRoutine RoutineFor(int arrangement, bool mix_light, bool keep_light) {
    if (arrangement == 1) {
        return keep_light ? ChipRoutine::NoReverseKeepLight : ChipRoutine::NoReverseNormal;
    }
    if (mix_light)
        return keep_light ? ChipRoutine::MixedKeepLight : ChipRoutine::MixedNormal;
    return keep_light ? ChipRoutine::KeepLight : ChipRoutine::Normal;
}

}  // namespace

PackageTester::PackageTester(SmuLibrary& smu, SpectrometerLibrary& spectrometer,
                             const Recipe& recipe, const SystemSettings& settings)
    : smu_(smu),
      spectrometer_(spectrometer),
      recipe_(recipe),
      acquirer_(smu, spectrometer, recipe),
      chips_(smu, spectrometer, acquirer_, recipe, settings),
      probe_(smu, spectrometer, acquirer_, recipe) {}

LedMeasurement PackageTester::TestLed() {
    LedMeasurement led = LedMeasurement::For(recipe_);
    const int arrangement = recipe_.intChip;
    if (!ArrangementServes(arrangement, recipe_.intChipType)) {
        led.measurable = false;
        return led;
    }
    // A one-chip recipe without chip-1 items returns at once: measurable, nothing tested, and no
    // dead-LED check.
    if (arrangement == 0 && recipe_.chips[0].items.empty())
        return led;
    // MixLight is honoured only for the three-chip arrangements 4 and 5.
    const bool mixLight = arrangement >= 4 && recipe_.MixLight == 1;
    // A TestWay of 1 selects the keep-light routines.
    const ChipRoutine routine = RoutineFor(arrangement, mixLight, recipe_.TestWay == 1);
    const PackageWiring wiring = probe_.Probe(arrangement, recipe_.intChipType);
    for (int chip = 0; chip < wiring.chipCount; ++chip) {
        SelectRelays(smu_, wiring.chips[static_cast<size_t>(chip)]);
        // A one-chip LED is checked for conduction once the relays reach it.
        if (arrangement == 0 && IsDeadLed()) {
            led.deadLed = true;
            return led;
        }
        const bool completed = chips_.Run(routine, chip, led);
        if (mixLight)
            led.mixedResults[static_cast<size_t>(chip)] = completed;
    }
    const bool allCompleted =
        std::all_of(led.mixedResults.begin(), led.mixedResults.end(), [](bool r) { return r; });
    // Arrangement 4 runs the mixed pass whatever the chips' results were, and arrangement 5 runs
    // it only when every mixedResults entry is true. The outcome shows in chip 1's stopIndex.
    if (mixLight && (arrangement == 4 || allCompleted)) {
        RunMixedLightOptics(smu_, spectrometer_, acquirer_, recipe_, led);
    }
    return led;
}

bool PackageTester::SelectChip(int drawing, int chip) {
    const int arrangement = ArrangementOfDrawing(drawing);
    // An out-of-range chip returns before any probe runs or any relay is switched.
    if (chip < 0 || chip >= ArrangementChipCount(arrangement))
        return false;
    // SettingOf applies the probe's relays and then each chip's overrides up to this one.
    SelectRelays(smu_, probe_.Probe(arrangement, drawing).SettingOf(chip));
    return true;
}

bool PackageTester::IsDeadLed() {
    if (recipe_.DeadLed[0] != 1)
        return false;
    const ChipSetup& chip1 = recipe_.chips[0];
    // The check runs only when DeadLed[0] is 1, and a polarity-check reading of exactly 0 counts
    // as a dead LED.
    return smu_.SmuPolarityCheck(chip1.POLVoltage, chip1.POLCurrent, chip1.POLDelay) == 0.0;
}

}  // namespace led
