#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "instruments/sim/emission_grid.h"

namespace led {

// A value with its normal spread from LED to LED.
struct Spread {
    double mean = 0.0;
    double sd = 0.0;
};

struct ChipElectrical {
    double nominalMa = 20.0;  // the drive the values below refer to
    Spread vfVolts;           // forward voltage at the nominal current
    Spread ideality;          // n of the forward curve
    Spread seriesOhms;
    Spread log10LeakageNa;  // reverse current at 5 V, nA, spread on a log scale
    Spread breakdownVolts;  // reverse breakdown (VZ)
    double breakdownOhms = 200.0;
    double thermalKPerW = 250.0;  // junction to fixture
    double thermalTauMs = 15.0;
    double vfTempCoeffVPerK = 0.002;  // VF falls by this much per kelvin
};

// The emission of a chip: one LED line, or a blue line pumping phosphor bands to white.
enum class EmissionKind { kLine, kPhosphorWhite };

struct PhosphorBlend {
    double nominalCctK = 5000.0;
    double cctSdK = 75.0;   // along the locus
    double duvSd = 0.0015;  // across it
    BandShape greenYellow{BandProfile::kGaussian, 555.0, 115.0, 1.15};
    BandShape red{BandProfile::kGaussian, 625.0, 95.0, 1.1};
};

struct ChipOptical {
    EmissionKind kind = EmissionKind::kLine;
    Spread peakNm;  // of the LED line (the pump line for white)
    Spread fwhmNm;
    double asymmetry = 1.25;
    PhosphorBlend white;               // kPhosphorWhite only
    Spread fluxMw;                     // radiant flux at the nominal current
    double fluxExponent = 0.9;         // flux grows as (I / nominal)^exponent
    double outOfColourShiftNm = 12.0;  // line LEDs that are out of colour miss the peak by this
};

struct ChipDesign {
    ChipElectrical electrical;
    ChipOptical optical;
};

// Shares of defective LEDs, each drawn independently per LED.
struct DefectShares {
    double dead = 0.0;         // no chip conducts
    double openChip = 0.0;     // one chip does not conduct
    double highLeakage = 0.0;  // reverse current of microamps
    double outOfColour = 0.0;  // chromaticity or wavelength far from the lot's
    double thyristor = 0.0;    // a chip that snaps back: THY reads well above VF
};

// A product as it comes from the line: package drawing, chips with their spreads, defects.
struct LotDescription {
    std::string name;
    std::string summary;
    int drawing = 0;  // intChipType 0..17
    int chipCount = 1;
    std::array<ChipDesign, 3> chips{};
    DefectShares defects;
};

// The number of chips behind the pins of a package drawing (0 for an unknown drawing).
int ChipCountOfDrawing(int drawing);
// Whether the station finds the orientation of this drawing (all but the two-pin single chips).
bool DrawingHasOrientation(int drawing);

// The shipped lots. "white-<K>" with K from 2500 to 8000 gives a white lot of that nominal CCT.
std::vector<LotDescription> ListLots();
std::optional<LotDescription> FindLot(std::string_view name);

// The lot with its LEDs in another package drawing that holds the same number of chips.
std::optional<LotDescription> WithDrawing(LotDescription lot, int drawing);

}  // namespace led
