/*
 * Defines the simulated LED lots. Chip designs pair electrical and optical parameters, and
 * ListLots builds the fixed catalogue from them. FindLot looks names up in the catalogue and also
 * accepts "white-" followed by a colour temperature from 2500 to 8000 K. WithDrawing moves a lot
 * to another package drawing when the drawing's chip count matches; ChipCountOfDrawing supplies
 * that count.
 */
#include <charconv>

#include "common/printf.h"
#include "instruments/sim/lot_description.h"

namespace led {
namespace {

constexpr double kWhiteMinCct = 2500.0;
constexpr double kWhiteMaxCct = 8000.0;

// InGaN chips (blue, green, white pumps) and AlInGaP chips (amber, red) differ mainly in their
// forward voltage and forward-curve shape.
ChipElectrical InGaN(double vf) {
    // Fields not named here keep ChipElectrical's defaults; for example, the InGaN design leaves
    // vfTempCoeffVPerK unset.
    return {.vfVolts = {vf, 0.07},
            .ideality = {2.6, 0.1},
            .seriesOhms = {9.0, 1.0},
            .log10LeakageNa = {0.3, 0.3},
            .breakdownVolts = {28.0, 3.0}};
}

ChipElectrical AlInGaP(double vf) {
    return {.vfVolts = {vf, 0.05},
            .ideality = {2.0, 0.08},
            .seriesOhms = {12.0, 1.5},
            .log10LeakageNa = {0.0, 0.3},
            .breakdownVolts = {22.0, 2.5},
            .vfTempCoeffVPerK = 0.0018};
}

ChipOptical Line(double peak, double peakSd, double fwhm, double asymmetry, double fluxMw) {
    ChipOptical optical;
    optical.kind = EmissionKind::kLine;
    optical.peakNm = {peak, peakSd};
    // The width's second value is 5 % of the width and the flux's is 8 % of the flux. A 20 nm, 25
    // mW line thus gets 1.0 nm and 2.0 mW.
    optical.fwhmNm = {fwhm, fwhm * 0.05};
    optical.asymmetry = asymmetry;
    optical.fluxMw = {fluxMw, fluxMw * 0.08};
    return optical;
}

// A blue pump line of 450 nm; the phosphor share that gives the CCT is solved per lot.
ChipOptical PhosphorWhite(double cct) {
    // The chip starts as an ordinary line and is then marked phosphor-white with its nominal CCT;
    // no phosphor share is set here.
    ChipOptical optical = Line(450.0, 1.5, 20.0, 1.3, 20.0);
    optical.kind = EmissionKind::kPhosphorWhite;
    optical.white.nominalCctK = cct;
    return optical;
}

ChipDesign Blue() {
    return {InGaN(3.05), Line(455.0, 2.5, 20.0, 1.3, 25.0)};
}
ChipDesign Green() {
    return {InGaN(3.20), Line(525.0, 3.0, 32.0, 1.3, 10.0)};
}
ChipDesign Amber() {
    return {AlInGaP(2.10), Line(590.0, 2.0, 15.0, 1.15, 5.0)};
}
ChipDesign Red() {
    return {AlInGaP(2.05), Line(625.0, 2.5, 18.0, 1.15, 8.0)};
}
ChipDesign RgbBlue() {
    return {InGaN(3.10), Line(465.0, 2.5, 22.0, 1.3, 18.0)};
}

// Single-chip lots leave openChip at its default, while multi-chip lots give it a share.
constexpr DefectShares kSingleChipDefects{
    .dead = 0.005, .highLeakage = 0.01, .outOfColour = 0.03, .thyristor = 0.002};
constexpr DefectShares kMultiChipDefects{
    .dead = 0.004, .openChip = 0.01, .highLeakage = 0.01, .outOfColour = 0.02, .thyristor = 0.002};

LotDescription White(const std::string& name, double cct) {
    // %.0f rounds the temperature; for example, 5000 gives "phosphor-white single chip, 5000 K,
    // drawing 0".
    return {.name = name,
            .summary = Printf("phosphor-white single chip, %.0f K, drawing 0", cct),
            .drawing = 0,
            .chipCount = 1,
            .chips = {ChipDesign{InGaN(3.10), PhosphorWhite(cct)}},
            .defects = kSingleChipDefects};
}

LotDescription SingleColour(const char* name, const char* summary, int drawing, ChipDesign chip) {
    return {.name = name,
            .summary = summary,
            .drawing = drawing,
            .chipCount = 1,
            .chips = {chip},
            .defects = kSingleChipDefects};
}

}  // namespace

int ChipCountOfDrawing(int drawing) {
    // Drawings 0 and 10 hold one chip; 1–5, 11 and 12 hold two; 6–9 and 13–17 hold three. Any
    // other number gives 0, which matches no catalogue lot in WithDrawing.
    if (drawing == 0 || drawing == 10) {
        return 1;
    }
    if ((drawing >= 1 && drawing <= 5) || drawing == 11 || drawing == 12) {
        return 2;
    }
    if ((drawing >= 6 && drawing <= 9) || (drawing >= 13 && drawing <= 17)) {
        return 3;
    }
    return 0;
}

bool DrawingHasOrientation(int drawing) {
    // True for two- and three-chip drawings, false for single-chip and unknown ones.
    return ChipCountOfDrawing(drawing) > 1;
}

std::vector<LotDescription> ListLots() {
    return {
        White("white", 5000.0),
        White("white-2700", 2700.0),
        White("white-4000", 4000.0),
        White("white-6500", 6500.0),
        SingleColour("blue", "blue InGaN, 455 nm, drawing 0", 0, Blue()),
        SingleColour("green", "green InGaN, 525 nm, drawing 0", 0, Green()),
        SingleColour("amber", "amber AlInGaP, 590 nm, drawing 0", 0, Amber()),
        SingleColour("red", "red AlInGaP, 625 nm, surface-mount drawing 10", 10, Red()),
        {.name = "bicolour",
         .summary = "two-pin green 525 nm (chip 1) and red 625 nm (chip 2), drawing 1",
         .drawing = 1,
         .chipCount = 2,
         .chips = {Green(), Red()},
         .defects = kMultiChipDefects},
        {.name = "rgb",
         .summary = "six-pin red, green, blue (chips 1, 2, 3), drawing 17",
         .drawing = 17,
         .chipCount = 3,
         .chips = {Red(), Green(), RgbBlue()},
         .defects = kMultiChipDefects},
        {.name = "rgb-4pin",
         .summary = "four-pin red, green, blue (chips 1, 2, 3), drawing 13",
         .drawing = 13,
         .chipCount = 3,
         .chips = {Red(), Green(), RgbBlue()},
         .defects = kMultiChipDefects},
    };
}

std::optional<LotDescription> FindLot(std::string_view name) {
    // The catalogue is rebuilt on every call, and listed names are matched before any parsing.
    for (LotDescription& lot : ListLots()) {
        if (lot.name == name) {
            return lot;
        }
    }
    constexpr std::string_view kWhitePrefix = "white-";
    if (!name.starts_with(kWhitePrefix)) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(kWhitePrefix.size());
    int cct = 0;
    // from_chars must consume every character, so an empty number or a suffix as in "white-3000K"
    // is refused.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), cct);
    if (error != std::errc{} || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    // A parsed "-3000" or "white-2000" fails here, while "white-8000" passes.
    if (cct < kWhiteMinCct || cct > kWhiteMaxCct) {
        return std::nullopt;
    }
    // The lot keeps the full requested name, for example "white-3000", and its summary shows 3000
    // K.
    return White(std::string(name), cct);
}

std::optional<LotDescription> WithDrawing(LotDescription lot, int drawing) {
    // The "bicolour" lot of two chips can move to drawing 5, but not to drawing 0.
    if (ChipCountOfDrawing(drawing) != lot.chipCount) {
        return std::nullopt;
    }
    // Only the drawing changes; the summary keeps the original drawing's text.
    lot.drawing = drawing;
    return lot;
}

}  // namespace led
