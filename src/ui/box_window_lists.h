#pragma once

#include <QString>
#include <QStringList>
#include <string_view>
#include <vector>

#include "handler/box_book.h"

namespace led {

class BinTable;
class SmuLibrary;

// The texts of the box window's lists, row by row.
using TextRows = std::vector<QStringList>;

// A number with a decimal point without its trailing zeros (1.2500 as 1.25, 3.000 as 3); any
// other text as it is.
QString WithoutTrailingZeros(std::string_view text);

// The bin list: "BIN", "BinCode", then the bin table's column names; a heading row ("MIN",
// "MAX" under a limit pair, "X1", "Y1" ... "Y4" under a chromaticity quadrangle), then one row
// per bin of the machine with its code and cells.
QStringList BinListHeadings(const BinTable& table);
TextRows BinListRows(const BinTable& table, int machineType);

// The box list ("料盒", "数    量", "对应Bin") of the machine's boxes: the count only from 1 up,
// the bin only then and when it is a bin of the handler (0 to 79).
QStringList BoxListHeadings();
TextRows BoxListRows(const BoxBookView& view, int machineType);

// "BoxNO.", "Num" of the handler's 80 boxes.
QStringList BoxCountHeadings();
TextRows BoxCountRows(const BoxBookView& view);

// "ClowNO.", "BoxNO." of the carrier's 105 claws (80 for an empty claw).
QStringList CarrierHeadings();
TextRows CarrierRows(const BoxBookView& view);

// The unit's 11 calibration points: the point, "VF", "VFOffset", "VR", "VROffset".
inline constexpr int kCalibrationPoints = 11;
QStringList OffsetHeadings();
TextRows OffsetRows(SmuLibrary& smu);

}  // namespace led
