/*
 * Takes one dark acquisition per chip in use and keeps it as that chip's dark array.
 */
#include "engine/store_dark.h"

#include <algorithm>
#include <memory>

#include "engine/spectrum_acquirer.h"

namespace led {

void StoreDark(SpectrometerLibrary& spectrometer, const Recipe& recipe, ChipDarks& darks) {
    // One spectrum buffer is reused for every chip. It is reset before each acquisition so that
    // one chip's values never carry into the next.
    const auto dark = std::make_unique<EmissionSpectrum>();
    // Chips beyond kChipSlots get no dark, however many the recipe uses.
    const int chips = std::min(recipe.ChipsInUse(), kChipSlots);
    for (int chip = 0; chip < chips; ++chip) {
        const ChipSetup& setup = recipe.chips[static_cast<size_t>(chip)];
        *dark = {};
        spectrometer.Emission_DarkStorage_3LED(chip, static_cast<float>(setup.IntegrationTime), 1,
                                               kTestBoxcar, *dark);
        // The stored dark array's length equals the clamped pixel count, which is 0 when the count
        // is negative.
        const int pixels = std::clamp(dark->pixelCount, 0, kMaxPixels);
        darks[static_cast<size_t>(chip)].assign(dark->spectrum.begin(),
                                                dark->spectrum.begin() + pixels);
    }
}

}  // namespace led
