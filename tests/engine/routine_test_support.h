#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/chip_tester.h"
#include "engine/led_measurement.h"
#include "engine/recipe.h"
#include "engine/spectrum_acquirer.h"
#include "fake_instruments.h"
#include "setup/system_settings.h"
#include "support/concat.h"

namespace led::testing {

// A chip with a keep-light drive that is easy to spot in the recorded calls.
inline ChipSetup ChipWith(std::vector<TestItem> items) {
    ChipSetup chip;
    chip.items = std::move(items);
    chip.POLVoltage = 2.5;
    chip.POLCurrent = 10.0;
    chip.POLDelay = 3;
    chip.Optic = OpticLevel::High;
    chip.IntegrationTime = 10.0;
    chip.KeepLightVoltage = 3.1;
    chip.KeepLightCurrent = 20.0;
    chip.KeepLightDelay = 15;
    return chip;
}

// The verdicts of a chip's items, one letter each: P passed, F failed, U unjudged, - not
// measured.
inline std::string Verdicts(const ChipMeasurement& chip) {
    std::string text;
    for (const ItemResult& item : chip.items) {
        switch (item.verdict) {
            case ItemVerdict::NotMeasured:
                text += '-';
                break;
            case ItemVerdict::Unjudged:
                text += 'U';
                break;
            case ItemVerdict::Passed:
                text += 'P';
                break;
            case ItemVerdict::Failed:
                text += 'F';
                break;
        }
    }
    return text;
}

// The calls of one acquisition of a chip lit at ChipWith's keep-light drive.
inline std::vector<std::string> ChipAcquisition(int chip, const std::string& time = "10",
                                                int averages = 4) {
    return {"SmuSourceOn(3.1,20)", "SmuDelay(15000)",
            "Emission_GetData_3LED(" + std::to_string(chip) + "," + time + "," +
                std::to_string(averages) + ",3)",
            "SmuOutputOff(1,0)"};
}

// A chip tester on the scripted instruments; the recipe is filled in by each test.
class RoutineTest : public ::testing::Test {
  protected:
    RoutineTest() {
        recipe.intSampleAverage = 4;
        settings.VRoffsetA = 0.05;
        settings.VRoffsetB = 0.07;
        settings.VRoffsetC = 0.09;
    }

    void Begin() { led = LedMeasurement::For(recipe); }
    bool Run(ChipRoutine routine, int chip) { return tester.Run(routine, chip, led); }

    FakeInstruments fake;
    Recipe recipe;
    SystemSettings settings;
    SpectrumAcquirer acquirer{fake, fake, recipe};
    ChipTester tester{fake, fake, acquirer, recipe, settings};
    LedMeasurement led;
};

}  // namespace led::testing
