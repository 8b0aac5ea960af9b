#pragma once

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/recipe.h"

// The line layout of the standard file (.Sta) that its reader, writer and checker share.
namespace led::standard_file {

inline constexpr std::string_view kMagic = "QK00";
inline constexpr std::string_view kGeneralLine = "General:";
inline constexpr std::string_view kItemHeader =
    "Num   TestType   Delay(ms)   VComp(V)   IComp(mA)       Min          Max        FailBin   "
    "ContTest    StaValue1     StaValue2    CalibrationWay    CalibrationParameter*/x*   "
    "CalibrationParameter+/x+    CalibrationParameter y*   CalibrationParameter y+";
inline constexpr std::string_view kClassificationKey = "Classification";

inline constexpr int kNoLimit = std::numeric_limits<int>::max();

// An integer line of the general settings. A value outside min..max is not one the station
// can use (several of them select tables or index bins), so the reader does not take it.
struct GeneralIntLine {
    std::string_view prefix;  // the key, ":," and the blanks the writer puts before the value
    int Recipe::*field;
    int min;
    int max;
    bool isBin = false;  // a bin number, so also checked against the machine's bin count
};

inline const std::array<GeneralIntLine, 20> kGeneralIntLines = {{
    {"TestWay:,     ", &Recipe::TestWay, 0, 1},
    {"TestType:,    ", &Recipe::TestType, 0, 1},
    {"MixLight:,    ", &Recipe::MixLight, 0, 1},
    {"VfAverage:,   ", &Recipe::VfAverage, 0, 1},
    {"intChipType:,     ", &Recipe::intChipType, 0, 17},
    {"intPackageway:,     ", &Recipe::intPackageway, 0, 1},
    {"intChip:,     ", &Recipe::intChip, 0, 5},
    {"intCommonfoot:,     ", &Recipe::intCommonfoot, 0, 3},
    {"intPolarity:,     ", &Recipe::intPolarity, 0, 1},
    {"intSetway:,     ", &Recipe::intSetway, 0, 2},
    {"intIVTestWay:,     ", &Recipe::intIVTestWay, 0, 1},
    {"intWLType:,    ", &Recipe::intWLType, 0, 1},
    {"intWLStepSetWay:,  ", &Recipe::intWLStepSetWay, 0, 1},
    {"intWLStep:,    ", &Recipe::intWLStep, 0, 1},
    {"intSampleAverage:,     ", &Recipe::intSampleAverage, 1, kNoLimit},
    {"intBoxcar:,    ", &Recipe::intBoxcar, 0, kNoLimit},
    {"intFailBin:,   ", &Recipe::intFailBin, 0, kNoLimit, true},
    {"intMiddlePin:,     ", &Recipe::intMiddlePin, -kNoLimit, kNoLimit},
    {"intMiddleWave1:,   ", &Recipe::intMiddleWave1, -kNoLimit, kNoLimit},
    {"intMiddleWave2:,   ", &Recipe::intMiddleWave2, -kNoLimit, kNoLimit},
}};

inline constexpr std::array<std::string_view, 4> kOpticWords = {"低亮LED", "普亮LED", "高亮LED",
                                                                "超高亮LED"};
inline constexpr std::array<std::string_view, 3> kCalibrationWayWords = {"offset", "multiple",
                                                                         "both"};

// The fields of an item line after its name, in file order.
enum ItemField {
    kDelay,
    kVComp,
    kIComp,
    kMin,
    kMax,
    kFailBin,
    kContTest,
    kStaValue1,
    kStaValue2,
    kCalibrationWay,
    kMulX,
    kAddX,
    kMulY,
    kAddY,
};
inline constexpr int kRangeItemFieldCount = kAddX + 1;
inline constexpr int kXyzItemFieldCount = kAddY + 1;

struct ItemLine {
    std::string_view number;               // the first word, before the name
    std::string_view name;                 // from the first letter to the next comma
    std::vector<std::string_view> fields;  // the comma-separated fields after the name
};
// nullopt when the line holds no letter, so no name.
std::optional<ItemLine> SplitItemLine(std::string_view line);

// The quadrangle line of an XYZ item: each coordinate is the number after its label.
inline constexpr std::array<std::string_view, 8> kQuadrangleLabels = {
    "point1_X", "point1_Y", "point2_X", "point2_Y", "point3_X", "point3_Y", "point4_X", "point4_Y"};
// The text of the number after each label (empty when the label or its number is missing).
std::array<std::string_view, 8> QuadrangleNumberTexts(std::string_view line);

// " Wafer n:, count, true, false, reverse": the chip text before the first comma and the
// comma-separated fields after it.
struct WaferLine {
    std::string_view head;
    std::vector<std::string_view> fields;
};
WaferLine SplitWaferLine(std::string_view line);

// The comma-separated fields of a line, the text before the first comma included.
std::vector<std::string_view> SplitAtCommas(std::string_view line);

// "Classification:, a, b, c": the three column counts.
std::optional<std::array<int, 3>> ParseClassification(std::string_view line);

// The column names of the name line: after the two labels, each name starts at the next "C"
// and runs to the next comma. At most max_names are taken.
std::vector<std::string> ParseColumnNames(std::string_view line, int max_names);

// A bin line split into blank-delimited words: the first is the bin number, the second up to
// its comma the bin code, each further word gives one cell.
struct BinLine {
    std::string_view numberWord;
    std::optional<std::string> code;
    std::vector<std::string> cells;  // each word's leading number text ("" without a digit)
    std::vector<std::string_view> cellWords;
};
BinLine ParseBinLine(std::string_view line, int max_cells);

// The leading "-123.45" of a word: an optional minus sign, then digits and points.
std::string_view LeadingNumberText(std::string_view word);

// The number that starts at the first digit, point or minus sign of the text; nullopt when
// that run holds no digit. Minus signs are kept.
std::optional<double> SignedNumber(std::string_view text);

}  // namespace led::standard_file
