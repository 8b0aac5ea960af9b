#pragma once

#include <array>
#include <optional>

#include "engine/recipe.h"
#include "engine/spectrum_acquirer.h"
#include "instruments/smu_library.h"
#include "instruments/spectrometer_library.h"

namespace led {

// A setting of the unit's relay matrix: each part that is given is selected, in the order
// pin group (0..3), channel (1..3), polarity (0/1).
struct RelaySetting {
    std::optional<int> group{};
    std::optional<int> channel{};
    std::optional<int> polarity{};
};

void SelectRelays(SmuLibrary& smu, const RelaySetting& setting);

// How the relays reach the chips of the LED in the test position.
struct PackageWiring {
    int chipCount = 1;
    RelaySetting probed{};                         // the relays as the orientation probe left them
    std::array<RelaySetting, kChipSlots> chips{};  // selected before chip n is tested
    // Everything selected by the time chip `chip` is tested.
    RelaySetting SettingOf(int chip) const;
};

// Chips of the package of a chip arrangement (intChip): 1, 2 for 1 to 3, 3 for 4 and 5.
int ArrangementChipCount(int arrangement);
// Whether the routine of a chip arrangement tests LEDs of a package drawing (intChipType).
bool ArrangementServes(int arrangement, int drawing);
// The arrangement whose routine serves a drawing; 0 (one chip) for a drawing none serves.
int ArrangementOfDrawing(int drawing);

// The conduction probe: the chip conducts when I - 1 < IF reading < I + 1 (mA).
bool Conducts(SmuLibrary& smu, double volts, double milliamps, int delay_ms);

// Finds the orientation of the LED in the test position as the package routines do, with chip
// 1's POL drive for conduction and chip 1's spectrum for colour.
class OrientationProbe {
  public:
    OrientationProbe(SmuLibrary& smu, SpectrometerLibrary& spectrometer, SpectrumAcquirer& acquirer,
                     const Recipe& recipe);

    // Sets the relays for the probe of the arrangement's routine, probes the LED of the drawing
    // and says how to reach each chip. A drawing the arrangement does not serve gets the
    // one-chip wiring (group 0, channel 1) without a probe.
    PackageWiring Probe(int arrangement, int drawing);

  private:
    bool ChipOneConducts();
    bool ColourSaysChipOne();
    PackageWiring TwoPinTwoChip();
    PackageWiring ThreePinTwoChip(int drawing);
    PackageWiring FourPinTwoChip();
    PackageWiring FourPinThreeChip(int drawing);
    PackageWiring SixPinThreeChip();

    SmuLibrary& smu_;
    SpectrometerLibrary& spectrometer_;
    SpectrumAcquirer& acquirer_;
    const Recipe& recipe_;
};

}  // namespace led
