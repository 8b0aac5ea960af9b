/*
 * Turns a lot description into simulated LEDs. PreparedLot solves the phosphor mix of each white
 * chip once, when it is built. LotSampler shares that PreparedLot and, on each Next call, numbers
 * the LED, picks its orientation and defects, then draws each chip's electrical, thermal and
 * optical values from the lot's spreads. All draws come from one LotRandom in a fixed order, so a
 * seed gives the same LEDs, and adding or moving a draw changes every LED drawn after it.
 */
#include "instruments/sim/lot_sampler.h"

#include <algorithm>
#include <cmath>

namespace led {
namespace {

// High-leakage LEDs take a reverse current drawn uniformly from this range in nA, in place of the
// lot's log-scale draw.
constexpr double kHighLeakageMinNa = 2000.0;
constexpr double kHighLeakageMaxNa = 20000.0;
// The first chip of a thyristor LED snaps back at VF plus a uniform 1.5 to 3 V.
constexpr double kThyristorMinVolts = 1.5;
constexpr double kThyristorMaxVolts = 3.0;
// Out-of-colour white chips miss the nominal by this much along or across the locus.
constexpr double kOffColourMinK = 600.0, kOffColourMaxK = 1000.0;
constexpr double kOffColourMinDuv = 0.010, kOffColourMaxDuv = 0.016;

// An sd of 0 returns the mean, yet still uses up a deviate, so the draw sequence stays the same.
double Draw(LotRandom& random, const Spread& spread) {
    return random.Normal(spread.mean, spread.sd);
}

// For example, 600 and 1000 give an offset between 600 and 1000 in size, positive or negative with
// even odds.
double EitherSide(LotRandom& random, double low, double high) {
    const double magnitude = random.Between(low, high);
    return random.Chance(0.5) ? magnitude : -magnitude;
}

}  // namespace

// Only the chips the lot uses get a mix, and at most three. Line chips keep an empty optional,
// which sends DrawEmission down its line branch. The pump is the mean line, so the peak and width
// drawn for each LED do not change the solved mix.
PreparedLot::PreparedLot(LotDescription description) : description_(std::move(description)) {
    for (int k = 0; k < description_.chipCount && k < 3; ++k) {
        const ChipOptical& optical = description_.chips[k].optical;
        if (optical.kind != EmissionKind::kPhosphorWhite) {
            continue;
        }
        const BandShape pump{BandProfile::kLedLine, optical.peakNm.mean, optical.fwhmNm.mean,
                             optical.asymmetry};
        whiteMix_[k] = SolveWhiteMix(pump, optical.white);
    }
}

LotSampler::LotSampler(std::shared_ptr<const PreparedLot> lot, uint64_t seed)
    : lot_(std::move(lot)), random_(seed) {}

std::shared_ptr<const SimLed> LotSampler::Next() {
    const LotDescription& lot = lot_->description();
    auto led = std::make_shared<SimLed>();
    led->serial = ++count_;
    led->drawing = lot.drawing;
    // Clamping keeps chips[k] in range for any chipCount in the description.
    led->chipCount = std::clamp(lot.chipCount, 1, 3);
    // Drawings without orientation never come reversed, and for them no draw is spent.
    led->reversed = DrawingHasOrientation(lot.drawing) && random_.Chance(0.5);

    LedDefects& defects = led->defects;
    defects.dead = random_.Chance(lot.defects.dead);
    // Single-chip LEDs never get an open chip. For other LEDs the open chip is uniform over their
    // chips.
    if (led->chipCount > 1 && random_.Chance(lot.defects.openChip)) {
        defects.openChip = random_.Index(led->chipCount);
    }
    defects.highLeakage = random_.Chance(lot.defects.highLeakage);
    defects.outOfColour = random_.Chance(lot.defects.outOfColour);
    defects.thyristor = random_.Chance(lot.defects.thyristor);

    for (int k = 0; k < led->chipCount; ++k) {
        DrawChip(lot.chips[k], k, *led);
    }
    return led;
}

void LotSampler::DrawChip(const ChipDesign& design, int index, SimLed& led) {
    const ChipElectrical& electrical = design.electrical;
    SimChip& chip = led.chips[index];
    chip.nominalAmps = electrical.nominalMa / 1000.0;

    // Values are floored, not redrawn, so a wide spread piles up at the floor.
    const double vf = std::max(Draw(random_, electrical.vfVolts), 1.2);
    const double ideality = std::max(Draw(random_, electrical.ideality), 1.1);
    const double seriesOhms = std::max(Draw(random_, electrical.seriesOhms), 0.5);
    // The spread is normal in log10. For example, mean 1 and sd 0.5 gives 10 nA typically, and
    // about 3.2 to 32 nA within one sd.
    double leakageNa = std::pow(10.0, Draw(random_, electrical.log10LeakageNa));
    // The log draw above is still made for high-leakage LEDs, so the draws that follow line up
    // with those of a normal LED.
    if (led.defects.highLeakage) {
        leakageNa = random_.Between(kHighLeakageMinNa, kHighLeakageMaxNa);
    }
    const double breakdown = std::max(Draw(random_, electrical.breakdownVolts), 5.0);
    chip.diode = DiodeFromOperatingPoint(vf, chip.nominalAmps, ideality, seriesOhms,
                                         leakageNa * 1e-9, breakdown, electrical.breakdownOhms);
    chip.thermalKPerW = electrical.thermalKPerW;
    chip.thermalTauMs = electrical.thermalTauMs;
    chip.vfTempCoeffVPerK = electrical.vfTempCoeffVPerK;
    if (led.defects.thyristor && index == 0) {
        chip.thyristorExtraVolts = random_.Between(kThyristorMinVolts, kThyristorMaxVolts);
    }
    // openChip is -1 when no chip is open, and -1 matches no index.
    chip.open = led.defects.dead || led.defects.openChip == index;

    const ChipOptical& optical = design.optical;
    chip.fluxMwAtNominal = std::max(Draw(random_, optical.fluxMw), 0.0);
    chip.fluxExponent = optical.fluxExponent;
    DrawEmission(optical, index, led.defects.outOfColour, chip);
    // The efficacy is read from the emission drawn just above, so it has to come after
    // DrawEmission.
    chip.luminousEfficacy = LuminousEfficacyOf(chip.emission);
}

void LotSampler::DrawEmission(const ChipOptical& optical, int index, bool outOfColour,
                              SimChip& chip) {
    // White chips draw this line too; it is their pump.
    BandShape line{BandProfile::kLedLine, Draw(random_, optical.peakNm),
                   std::max(Draw(random_, optical.fwhmNm), 2.0), optical.asymmetry};
    chip.emission.fill(0.0f);
    const std::optional<WhiteMixSolution>& white = lot_->whiteMix(index);
    if (!white) {
        // With a shift of 12 nm, the peak moves by 12 to 18 nm to either side.
        if (outOfColour) {
            line.peakNm +=
                EitherSide(random_, optical.outOfColourShiftNm, 1.5 * optical.outOfColourShiftNm);
        }
        AddBand(chip.emission, line, 1.0);
        return;
    }
    double cctOffset = random_.Normal(0.0, optical.white.cctSdK);
    double duvOffset = random_.Normal(0.0, optical.white.duvSd);
    // An out-of-colour chip replaces one of its two offsets, chosen with even odds, and keeps the
    // normal draw for the other.
    if (outOfColour) {
        if (random_.Chance(0.5)) {
            cctOffset = EitherSide(random_, kOffColourMinK, kOffColourMaxK);
        } else {
            duvOffset = EitherSide(random_, kOffColourMinDuv, kOffColourMaxDuv);
        }
    }
    // The mix is linear about the nominal solution. The share and the red part each move by their
    // per-kelvin slope times the CCT offset, plus their per-duv slope times the duv offset.
    const WhiteMix mix{
        white->nominal.share + white->perKelvin[0] * cctOffset + white->perDuv[0] * duvOffset,
        white->nominal.red + white->perKelvin[1] * cctOffset + white->perDuv[1] * duvOffset};
    BuildWhiteEmission(line, *white, mix, chip.emission);
}

}  // namespace led
