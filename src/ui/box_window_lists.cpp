/*
 * Turns the bin table, the handler's box book and the SmuLibrary's calibration into the texts of
 * the box window's lists. Each list has a headings function and a rows function, and each row
 * holds one cell per heading. Bin-table cells and voltages pass through WithoutTrailingZeros. No
 * state is kept between calls.
 */
#include "ui/box_window_lists.h"

#include <algorithm>
#include <cctype>

#include "common/printf.h"
#include "grading/bin_table.h"
#include "grading/column_name.h"
#include "instruments/smu_library.h"

namespace led {
namespace {

constexpr const char* kPairHeadings[] = {"MIN", "MAX"};
constexpr const char* kQuadrangleHeadings[] = {"X1", "Y1", "X2", "Y2", "X3", "Y3", "X4", "Y4"};
constexpr int kVf = 1;
constexpr int kVr = 0;

// Also true for an empty text, which lets "5." and ".0" through the check below.
bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

QString Number(int value) {
    return QString::number(value);
}

QString Volts(double value) {
    return WithoutTrailingZeros(Printf("%0.4f", value));
}

}  // namespace

// Without a point the text comes back as it is, so "100" keeps its zeros.
QString WithoutTrailingZeros(std::string_view text) {
    const size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    if (!whole.empty() && (whole.front() == '-' || whole.front() == '+'))
        whole.remove_prefix(1);
    // Only a plain decimal number: "1.50e10" keeps its zeros.
    if (point == std::string_view::npos || !AllDigits(whole) ||
        !AllDigits(text.substr(point + 1)) || (whole.empty() && point + 1 == text.size()))
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    size_t end = text.find_last_not_of('0');
    // For "3.000" the point is the last character that is not '0', so the result is "3". For
    // ".000", point - 1 wraps round and end + 1 is 0, which leaves an empty text.
    if (end == point)
        end = point - 1;  // nothing after the point: it goes too
    std::string_view trimmed = text.substr(0, end + 1);
    // ".000" trims to "" and "-.0" to "-", and both are shown as "0". "-0.0" stays "-0".
    if (trimmed.empty() || trimmed == "-" || trimmed == "+")
        return QStringLiteral("0");
    return QString::fromUtf8(trimmed.data(), static_cast<qsizetype>(trimmed.size()));
}

QStringList BinListHeadings(const BinTable& table) {
    QStringList headings{QStringLiteral("BIN"), QStringLiteral("BinCode")};
    for (int column = 0; column < table.ColumnTotal(); ++column)
        headings << QString::fromStdString(table.ColumnName(column));
    return headings;
}

// The first row holds sub-headings: two empty cells, then one per column. Columns are walked group
// by group, and each group's width comes from the name of its first column. The `first + k <
// columns` bound stops a last group that would run past the table.
TextRows BinListRows(const BinTable& table, int machineType) {
    TextRows rows;
    QStringList heading{QString(), QString()};
    const int columns = table.ColumnTotal();
    for (int first = 0; first < columns;) {
        const int width = GroupWidthOfColumnName(table.ColumnName(first));
        for (int k = 0; k < width && first + k < columns; ++k) {
            heading << QString::fromLatin1(width == kQuadrangleWidth ? kQuadrangleHeadings[k]
                                                                     : kPairHeadings[k]);
        }
        first += width;
    }
    rows.push_back(heading);
    // One row per bin from 0 to machineType - 1. A machineType of 0 leaves just the sub-heading
    // row.
    for (int bin = 0; bin < machineType; ++bin) {
        QStringList row{Number(bin), QString::fromStdString(table.BinCode(bin))};
        for (int column = 0; column < columns; ++column)
            row << WithoutTrailingZeros(table.Cell(bin, column));
        rows.push_back(row);
    }
    return rows;
}

QStringList BoxListHeadings() {
    return {QStringLiteral("料盒"), QStringLiteral("数    量"), QStringLiteral("对应Bin")};
}

TextRows BoxListRows(const BoxBookView& view, int machineType) {
    TextRows rows;
    for (int box = 0; box < machineType; ++box) {
        // The machine's boxes past the handler's 80 never take an LED.
        const BoxSlot slot = IsHandlerBox(box) ? view.boxes[box] : BoxSlot{};
        // A count below 1 leaves both cells empty, and count 3 with bin 5 reads "3", "5". A bin
        // outside 0 to kNoBin - 1 leaves only the bin cell empty.
        const bool holds = slot.count >= 1;
        rows.push_back(
            {Number(box), holds ? Number(slot.count) : QString(),
             holds && slot.bin >= 0 && slot.bin < kNoBin ? Number(slot.bin) : QString()});
    }
    return rows;
}

QStringList BoxCountHeadings() {
    return {QStringLiteral("BoxNO."), QStringLiteral("Num")};
}

// Every handler box shows its count here, 0 included, unlike in the box list.
TextRows BoxCountRows(const BoxBookView& view) {
    TextRows rows;
    for (int box = 0; box < kHandlerBoxes; ++box)
        rows.push_back({Number(box), Number(view.boxes[box].count)});
    return rows;
}

QStringList CarrierHeadings() {
    return {QStringLiteral("ClowNO."), QStringLiteral("BoxNO.")};
}

TextRows CarrierRows(const BoxBookView& view) {
    TextRows rows;
    for (int claw = 0; claw < kCarrierClaws; ++claw) {
        // Claws past the end of the snapshot's claw list read as kNoBox, so there are always
        // kCarrierClaws rows.
        const int box = claw < static_cast<int>(view.claws.size()) ? view.claws[claw] : kNoBox;
        rows.push_back({Number(claw), Number(box)});
    }
    return rows;
}

QStringList OffsetHeadings() {
    return {QStringLiteral("No."), QStringLiteral("VF"), QStringLiteral("VFOffset"),
            QStringLiteral("VR"), QStringLiteral("VROffset")};
}

TextRows OffsetRows(SmuLibrary& smu) {
    TextRows rows;
    for (int point = 0; point < kCalibrationPoints; ++point) {
        rows.push_back({Number(point), Volts(smu.SmuCalPoint(kVf, point)),
                        Volts(smu.SmuCalOffset(kVf, point)), Volts(smu.SmuCalPoint(kVr, point)),
                        Volts(smu.SmuCalOffset(kVr, point))});
    }
    return rows;
}

}  // namespace led
