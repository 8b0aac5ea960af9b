#include "setup/default_station.h"

#include <cstring>
#include <system_error>
#include <utility>
#include <vector>

#include "common/atomic_save.h"
#include "common/printf.h"
#include "common/save_time.h"
#include "common/text_file.h"
#include "engine/standard_file.h"
#include "grading/column_name.h"
#include "handler/bin_map_file.h"
#include "instruments/sim/detector_model.h"
#include "instruments/sim/virtual_fixture.h"
#include "setup/settings_files.h"

namespace led {
namespace {

// The numbers of the default station in one place; they follow the virtual fixture's
// default lot.

constexpr int kMachineType = 50;

// Bins for the LEDs that fail: every item has its own (below), so that the boxes tell why.
constexpr int kDeadLedBin = 42;
constexpr int kRecipeFailBin = 49;  // good on every item but in no bin of the table

// Drive of the optical measurement; the optical items take it over.
constexpr double kKeepLightVoltage = 5.0;   // V, compliance
constexpr double kKeepLightCurrent = 20.0;  // mA
constexpr int kKeepLightDelay = 5;          // ms
constexpr double kIntegrationTime = 10.0;   // ms

// Chip 1's test items. IR is in uA at 5 V reverse with 0.1 mA compliance; IV is read by the
// unit's probe (intIVTestWay 0); the optical items XYZ, CCT and CRI use the keep-light drive.
struct ItemDefaults {
    const char* name;
    int delayMs;
    double vComp;
    double iComp;
    double min;
    double max;
    int failBin;
    CalibrationWay way;
};
constexpr CalibrationWay kOffset = CalibrationWay::Offset;
constexpr std::array<ItemDefaults, 6> kItems = {{
    {"IR", 2, 5.0, 0.1, 0.0, 10.0, 43, kOffset},
    {"VF", 2, 5.0, 20.0, 2.6, 3.6, 44, kOffset},
    {"IV", 2, 5.0, 20.0, 16000.0, 30000.0, 45, CalibrationWay::Multiple},
    {"XYZ", kKeepLightDelay, kKeepLightVoltage, kKeepLightCurrent, 0.0, 0.0, 46, kOffset},
    {"CCT", kKeepLightDelay, kKeepLightVoltage, kKeepLightCurrent, 4000.0, 6500.0, 47, kOffset},
    {"CRI", kKeepLightDelay, kKeepLightVoltage, kKeepLightCurrent, 70.0, 100.0, 48, kOffset},
}};

// The VF grades of the bin table, V: 0.1 V wide around the lot's 3.1 V, so that most LEDs fall
// into the two middle grades and a few into the outer ones; an LED outside them fits no bin.
struct VfGrade {
    double min;
    double max;
};
constexpr std::array<VfGrade, 4> kVfGrades = {{{2.9, 3.0}, {3.0, 3.1}, {3.1, 3.2}, {3.2, 3.3}}};

// Four chromaticity quadrangles that tile the region around 5000 K on the Planckian locus
// (locus points at 5600 K, 5000 K and 4600 K, 0.01 in y below and above it): cooler and
// warmer half, below and above the locus. Corners go counter-clockwise from the lower left.
constexpr std::array<Quadrangle, 4> kColourGrades = {{
    {{{0.3301, 0.3291}, {0.3450, 0.3416}, {0.3450, 0.3516}, {0.3301, 0.3391}}},
    {{{0.3450, 0.3416}, {0.3573, 0.3510}, {0.3573, 0.3610}, {0.3450, 0.3516}}},
    {{{0.3301, 0.3391}, {0.3450, 0.3516}, {0.3450, 0.3616}, {0.3301, 0.3491}}},
    {{{0.3450, 0.3516}, {0.3573, 0.3610}, {0.3573, 0.3710}, {0.3450, 0.3616}}},
}};
// The XYZ item's acceptance region: the outer corners of the four.
constexpr Quadrangle kColourRegion = {
    {{0.3301, 0.3291}, {0.3573, 0.3510}, {0.3573, 0.3710}, {0.3301, 0.3491}}};

std::vector<TestItem> DefaultItems() {
    std::vector<TestItem> items;
    for (const ItemDefaults& item : kItems) {
        items.push_back({.name = item.name,
                         .delayMs = item.delayMs,
                         .vComp = item.vComp,
                         .iComp = item.iComp,
                         .min = item.min,
                         .max = item.max,
                         .failBin = item.failBin,
                         .calibrationWay = item.way});
    }
    return items;
}

ChipSetup DefaultChipSettings() {
    ChipSetup chip;
    chip.POLVoltage = 5.0;
    chip.POLCurrent = 1.0;
    chip.POLDelay = 1;
    chip.intWLStep = 0;
    chip.Optic = OpticLevel::Normal;
    chip.IntegrationTime = kIntegrationTime;
    chip.KeepLightVoltage = kKeepLightVoltage;
    chip.KeepLightCurrent = kKeepLightCurrent;
    chip.KeepLightDelay = kKeepLightDelay;
    return chip;
}

// Bins 1 on: every VF grade crossed with every colour grade; bin 0 stays unused.
BinTable DefaultBinTable(int machine_type) {
    BinTable table;
    table.columnCounts = {kLimitPairWidth + kQuadrangleWidth, 0, 0};
    table.columnNames.assign(kLimitPairWidth, "C1-VF");
    table.columnNames.resize(table.columnNames.size() + kQuadrangleWidth, "C1-XYZ");
    table.ResizeBins(machine_type);
    int bin = 1;
    for (size_t vf = 0; vf < kVfGrades.size(); ++vf) {
        for (size_t colour = 0; colour < kColourGrades.size(); ++colour, ++bin) {
            table.SetBinCode(bin, Printf("%c%zu", static_cast<char>('A' + vf), colour + 1));
            table.SetCell(bin, 0, Printf("%0.4f", kVfGrades[vf].min));
            table.SetCell(bin, 1, Printf("%0.4f", kVfGrades[vf].max));
            for (size_t corner = 0; corner < 4; ++corner) {
                const XyPoint& point = kColourGrades[colour][corner];
                const int column = kLimitPairWidth + 2 * static_cast<int>(corner);
                table.SetCell(bin, column, Printf("%0.4f", point.x));
                table.SetCell(bin, column + 1, Printf("%0.4f", point.y));
            }
        }
    }
    return table;
}

// Every handler box free; the label layout with no rows yet.
std::string FreeBoxesBinMap() {
    BoxBins bins;
    bins.fill(kNoBin);
    return BinMapFileBytes(bins);
}

std::string EmptyPrintSettings() {
    GbkTextBuilder text;
    text.Line("PrintSet:,");
    return text.Bytes();
}

}  // namespace

SystemSettings DefaultSystemSettings() {
    SystemSettings settings;
    settings.MachineType = kMachineType;
    // The virtual fixture's VF lead drop, the same for all three chips.
    settings.VRoffsetA = kFixtureVfOffsetVolts;
    settings.VRoffsetB = kFixtureVfOffsetVolts;
    settings.VRoffsetC = kFixtureVfOffsetVolts;
    settings.CheckCount = 0;
    settings.ValidCount = 0;
    settings.SentBinDelay = 2;
    settings.Mintesttime = 20;
    return settings;
}

// The simulated spectrometer's own pixel wavelengths: 2048 pixels from 340 nm to about 1031 nm.
SpectrometerSettings DefaultSpectrometerSettings() {
    const PixelPolynomial polynomial;
    SpectrometerSettings settings;
    settings.Pixels = polynomial.pixels;
    settings.Intercept = polynomial.intercept;
    settings.FirstCoeff = polynomial.first;
    settings.SecondCoeff = polynomial.second;
    settings.ThirdCoeff = polynomial.third;
    settings.IniTimeRate = 100;
    settings.WaitInteDelay = 5;
    return settings;
}

Recipe DefaultRecipe(int machine_type) {
    Recipe recipe;
    recipe.DiameterOptic = 400.0;
    recipe.intChipType = 0;
    recipe.intChip = 0;  // two pins, one chip
    recipe.intIVTestWay = 0;
    recipe.intSampleAverage = 1;
    recipe.intFailBin = kRecipeFailBin;
    recipe.DeadLed = {1, kDeadLedBin, kDeadLedBin, kDeadLedBin};
    for (ChipSetup& chip : recipe.chips) {
        chip = DefaultChipSettings();
    }
    recipe.chips[0].items = DefaultItems();
    recipe.chips[0].xyzQuadrangle = kColourRegion;
    recipe.binTable = DefaultBinTable(machine_type);
    return recipe;
}

bool CreateStationFolder(const std::filesystem::path& dir, std::string& error, bool overwrite) {
    const std::filesystem::path system = dir / "System";
    const SystemSettings settings = DefaultSystemSettings();
    const std::vector<std::pair<std::filesystem::path, std::string>> files = {
        {system / "System.sys", WriteSystemSettings(settings)},
        {system / "SpectrumSet.sys", WriteSpectrometerSettings(DefaultSpectrometerSettings())},
        {system / "Def.Sta",
         WriteStandardFile(DefaultRecipe(settings.MachineType), LocalTimeNow())},
        // Box tracking only rewrites these two, so they must be there from the start.
        {system / "Bin.binmap", FreeBoxesBinMap()},
        {system / "PrintSet.print", EmptyPrintSettings()},
    };
    std::error_code code;
    if (!overwrite) {
        for (const auto& [path, bytes] : files) {
            if (std::filesystem::exists(path, code)) {
                error = path.string() + " already exists";
                return false;
            }
        }
    }
    std::filesystem::create_directories(system, code);
    if (code) {
        error = system.string() + ": " + code.message();
        return false;
    }
    for (const auto& [path, bytes] : files) {
        if (const int failure = AtomicSave(path, bytes); failure != 0) {
            error = path.string() + ": " + std::strerror(failure);
            return false;
        }
    }
    return true;
}

}  // namespace led
