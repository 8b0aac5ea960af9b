/*
 * Builds one recipe that the standard-file reader, writer and checker tests all start from, and
 * gives its written lines through SampleLines. Chip 1 mixes reverse, optical and XYZ items with
 * negative drives, limits and calibrations, and chip 2 holds IV, XYZ and WL. Chip 3 has no items
 * at all. The bin table fills all 102 columns across 60 bins, with empty cells, negative values
 * and two number formats. Tests replace single lines of SampleLines and compare what is read back
 * against SampleRecipe.
 */
#pragma once

#include <string>
#include <vector>

#include "common/printf.h"
#include "engine/recipe.h"
#include "engine/standard_file.h"
#include "support/station_file_text.h"

namespace led::testing {

// The tests pass this as the machine's bin count, so the 60 bins written here are exactly the most
// a read accepts.
inline constexpr int kSampleBins = 60;

// Three chips with XYZ items, negative values everywhere a sign can stand, an item name of
// the full 11 characters, a chip without items and a bin table of all 102 columns.
inline Recipe SampleRecipe() {
    Recipe r;
    r.DiameterOptic = 600.5;
    r.TestWay = 1;
    r.MixLight = 1;
    r.VfAverage = 1;
    r.intChipType = 12;
    r.intPackageway = 1;
    // Arrangement 4 puts three chips in use.
    r.intChip = 4;
    r.intCommonfoot = 2;
    r.intPolarity = 1;
    r.intSetway = 2;
    r.intIVTestWay = 1;
    r.intWLStepSetWay = 1;
    r.intSampleAverage = 3;
    r.intBoxcar = 2;
    // 59 is the highest fail bin below the machine's 60 bins, and the checker rejects 60.
    r.intFailBin = 59;
    r.intMiddlePin = -3;
    r.intMiddleWave1 = 520;
    r.intMiddleWave2 = 600;
    r.DeadLed = {1, 57, 58, 56};

    ChipSetup& c1 = r.chips[0];
    c1.items = {
        {.name = "IR", .delayMs = 3, .vComp = 5, .iComp = 0.1, .min = 0, .max = 10, .failBin = 41},
        {.name = "VF",
         .delayMs = 1,
         .vComp = 5,
         .iComp = 20,
         .min = 2.6,
         .max = 3.6,
         .failBin = 42,
         .contTest = true,
         .staValue1 = 3.1,
         .calibrationWay = CalibrationWay::Offset,
         .calAdd = 0.02},
        {.name = "VF(2)",
         .delayMs = -2,
         .vComp = -3.25,
         .iComp = -20,
         .min = -5,
         .max = -0.5,
         .failBin = 43,
         .staValue1 = -1.5,
         .staValue2 = -2.5,
         .calibrationWay = CalibrationWay::Both,
         .calMul = -1.1,
         .calAdd = -0.3},
        {.name = "XYZ",
         .delayMs = 5,
         .vComp = 5,
         .iComp = 20,
         .failBin = 44,
         .staValue1 = 0.345,
         .staValue2 = 0.352,
         .calibrationWay = CalibrationWay::Multiple,
         .calMul = 0.98,
         .calAdd = -0.004,
         .calMulY = -0.9,
         .calAddY = -0.02},
        {.name = "DeltaWL(12)",
         .delayMs = 5,
         .vComp = 5,
         .iComp = 20,
         .min = 10,
         .max = 40,
         .failBin = 45},
        {.name = "CRI",
         .delayMs = 5,
         .vComp = 5,
         .iComp = 20,
         .min = 70,
         .max = 100,
         .failBin = 46},
    };
    c1.POLVoltage = -2.5;
    c1.POLCurrent = 1;
    c1.POLDelay = 2;
    c1.Optic = OpticLevel::Low;
    c1.IntegrationTime = 12.5;
    c1.KeepLightVoltage = 5;
    c1.KeepLightCurrent = 20;
    c1.KeepLightDelay = 5;
    // The quadrangle includes an x of exactly 1.0 and a negative x, both of which the round-trip
    // test reads back.
    c1.xyzQuadrangle = {{{0.33, 0.33}, {1.0, 0.34}, {0.36, 1.0}, {-0.25, 0.35}}};

    ChipSetup& c2 = r.chips[1];
    c2.items = {
        {.name = "IV",
         .delayMs = 2,
         .vComp = 5,
         .iComp = 20,
         .min = 100,
         .max = 900,
         .failBin = 47,
         .calibrationWay = CalibrationWay::Multiple,
         .calMul = 1.05},
        {.name = "XYZ", .delayMs = 4, .vComp = 4.5, .iComp = 10, .failBin = 48},
        {.name = "WL",
         .delayMs = 4,
         .vComp = 4.5,
         .iComp = 10,
         .min = 520,
         .max = 530,
         .failBin = 49,
         .calAdd = -1.5},
    };
    // A step of 1 is written as "5nm", and reading "1nm" gives 0.
    c2.intWLStep = 1;
    c2.Optic = OpticLevel::High;
    c2.IntegrationTime = 3.2;
    c2.KeepLightVoltage = 4.5;
    c2.KeepLightCurrent = 10;
    c2.KeepLightDelay = 4;
    c2.xyzQuadrangle = {{{0.17, 0.69}, {0.21, 0.70}, {0.22, 0.74}, {0.16, 0.73}}};

    // Chip 3 keeps no items, so it is written as its wafer line, the item header and the settings
    // block only.
    ChipSetup& c3 = r.chips[2];
    c3.Optic = OpticLevel::VeryHigh;
    c3.IntegrationTime = 4.0;

    BinTable& t = r.binTable;
    // The counts total 40 + 40 + 22 = 102, the most columns the checker accepts; 103 is reported.
    t.columnCounts = {40, 40, 22};
    const auto add_group = [&t](const std::string& name, int width) {
        t.columnNames.insert(t.columnNames.end(), static_cast<size_t>(width), name);
    };
    // Chip 1 gets 8 XYZ columns plus 16 pairs (40 in all). Chip 2 gets 8 plus 16 pairs (40), and
    // chip 3 gets 11 pairs (22), matching the counts.
    add_group("C1-XYZ", 8);
    for (int i = 0; i < 16; ++i) {
        static const char* kNames[] = {"C1-VF", "C1-VF(2)", "C1-DeltaWL(12)", "C1-CRI"};
        add_group(kNames[i % 4], 2);
    }
    add_group("C2-XYZ", 8);
    for (int i = 0; i < 16; ++i) {
        add_group(i % 2 == 0 ? "C2-IV" : "C2-WL", 2);
    }
    for (int i = 0; i < 11; ++i) {
        add_group("C3-VF", 2);
    }
    t.ResizeBins(kSampleBins);
    // Bin 0 gets no code and no cells, so it is written with empty fields.
    for (int bin = 1; bin < kSampleBins; ++bin) {
        // Every third bin has a code that starts with a non-ASCII character, so the reader must
        // carry such codes through unchanged.
        t.SetBinCode(bin, bin % 3 == 0 ? Printf("档%d", bin) : Printf("B%d", bin));
        for (int column = 0; column < t.ColumnTotal(); ++column) {
            if ((bin + column) % 7 == 0) {
                continue;  // an empty cell sets no condition
            }
            // Every fifth column is negated. For bin 3 and column 5 the value is -(3 × 0.125 + 5)
            // = -5.375. Because column 5 is odd it is written with "%f" as "-5.375000".
            const double value = (column % 5 == 0 ? -1.0 : 1.0) * (bin * 0.125 + column);
            t.SetCell(bin, column, Printf(column % 2 == 0 ? "%0.4f" : "%f", value));
        }
    }
    return r;
}

// The sample recipe's standard file as its reader gets it.
inline std::vector<std::string> SampleLines() {
    // The fixed save time makes the header line, and so the whole written text, the same on every
    // run.
    return Utf8Lines(WriteStandardFile(SampleRecipe(), FixedSaveTime()));
}

}  // namespace led::testing
