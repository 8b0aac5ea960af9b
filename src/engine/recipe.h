#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/xy_point.h"
#include "grading/bin_table.h"

namespace led {

inline constexpr int kChipSlots = 3;          // C1, C2, C3: a recipe always holds all three
inline constexpr int kMaxItemsPerChip = 18;
inline constexpr int kMaxItemNameLength = 11;

// The test types, in the order in which a chip's items are held and tested.
enum class ItemType { IR, VR, VZ, VF, IF, IV, IE, LE, LV, XYZ, WL, PWL, DeltaWL, PUR, CCT, CRI, DVF, THY };
inline constexpr int kItemTypeCount = 18;

std::string_view ItemTypeName(ItemType type);
// The type named by an item name: the part before the first "(", for example VF for "VF(2)".
std::optional<ItemType> ItemTypeOfName(std::string_view item_name);
bool IsReverseType(ItemType type);  // IR, VR, VZ
bool IsOpticalType(ItemType type);  // IE to CRI

enum class CalibrationWay { Offset = 0, Multiple = 1, Both = 2 };

// One row of a chip's item list: drive, limits, fail bin and correction.
struct TestItem {
    std::string name;  // the type, then "(n)" for the second and later items of that type
    int delayMs = 0;
    double vComp = 0.0;  // drive voltage, or the compliance voltage of a current-driven item
    double iComp = 0.0;  // drive current (mA), or the compliance current of a voltage-driven item
    double min = 0.0;
    double max = 0.0;
    int failBin = 0;
    bool contTest = false;  // go on testing the chip after this item failed
    double staValue1 = 0.0;  // value of the standard LED; for XYZ its x
    double staValue2 = 0.0;  // XYZ only: the standard y
    CalibrationWay calibrationWay = CalibrationWay::Offset;
    double calMul = 1.0;   // CalibrationParameter*; for XYZ the factor on x
    double calAdd = 0.0;   // CalibrationParameter+; for XYZ the offset on x
    double calMulY = 1.0;  // XYZ only: CalibrationParameter y*
    double calAddY = 0.0;  // XYZ only: CalibrationParameter y+

    std::optional<ItemType> Type() const { return ItemTypeOfName(name); }
    bool IsXyz() const { return Type() == ItemType::XYZ; }
};

enum class OpticLevel { Low = 0, Normal = 1, High = 2, VeryHigh = 3 };  // "光强增益"

struct ChipSetup {
    std::vector<TestItem> items;  // at most kMaxItemsPerChip
    double POLVoltage = 0.0;
    double POLCurrent = 0.0;
    int POLDelay = 0;
    int intWLStep = 0;  // 0 "1nm", 1 "5nm"
    OpticLevel Optic = OpticLevel::Low;
    double IntegrationTime = 1.0;  // ms, never below 1.0
    double KeepLightVoltage = 0.0;
    double KeepLightCurrent = 0.0;
    int KeepLightDelay = 0;
    Quadrangle xyzQuadrangle{};  // acceptance region of the chip's XYZ item

    bool HasOpticalItems() const;
    bool HasXyzItem() const;
    int ReverseItemCount() const;
};

// The complete set-up for testing one kind of LED package (a standard file, ".Sta").
struct Recipe {
    double DiameterOptic = 0.0;
    int TestWay = 0;
    int TestType = 0;
    int MixLight = 0;
    int VfAverage = 0;
    int intChipType = 0;
    int intPackageway = 0;
    int intChip = 0;
    int intCommonfoot = 0;
    int intPolarity = 0;
    int intSetway = 0;
    int intIVTestWay = 0;
    int intWLType = 0;
    int intWLStepSetWay = 0;
    int intWLStep = 0;
    int intSampleAverage = 1;
    int intBoxcar = 0;
    int intFailBin = 0;
    int intMiddlePin = 0;
    int intMiddleWave1 = 0;
    int intMiddleWave2 = 0;
    std::array<int, 4> DeadLed{};  // on/off, then the dead-LED bin of chips 1, 2, 3

    std::array<ChipSetup, kChipSlots> chips;
    BinTable binTable;

    // Chips in use by the chip arrangement: 1 for intChip 0, 2 for 1 to 3, 3 for 4 and 5.
    int ChipsInUse() const;
};

// Item names of each chip, in list order: what the bin-table columns link to.
std::array<std::vector<std::string>, kChipSlots> ItemNamesByChip(const Recipe& recipe);

}  // namespace led
