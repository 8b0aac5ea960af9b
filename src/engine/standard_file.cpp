/*
 * Reads and writes a recipe as the line-oriented standard file: a magic header with the save time,
 * the general settings, one block per chip slot with its item table, then the bin table. Reading
 * walks the lines in the same fixed order that writing produces them, through a LineSource that
 * yields empty text past the end. Each Take helper changes a field only when its text parses, so a
 * short or damaged file leaves the remaining fields as they were in the recipe passed in. Writing
 * formats every field back in that order into a GbkTextBuilder and returns its bytes.
 */
#include "engine/standard_file.h"

#include <algorithm>

#include "common/field_readers.h"
#include "common/format_check.h"
#include "common/printf.h"
#include "common/save_time.h"
#include "common/text_file.h"
#include "engine/standard_file_layout.h"
#include "grading/column_name.h"

namespace led {
namespace {

using namespace standard_file;

// The lines of the file in order; past the end every line reads as empty.
class LineSource {
  public:
    explicit LineSource(const std::vector<std::string>& lines) : lines_(lines) {}
    // Past the end an empty view is returned instead of failing, so every reader can call Next
    // without checking.
    std::string_view Next() { return next_ < lines_.size() ? lines_[next_++] : std::string_view(); }
    bool AtEnd() const { return next_ >= lines_.size(); }

  private:
    const std::vector<std::string>& lines_;
    // Starts at 1 because ReadStandardFile checks the header line itself.
    size_t next_ = 1;  // the header is read first, on its own
};

// The field is left unchanged when the text is not an integer or lies outside min..max. By default
// the range is -kNoLimit..kNoLimit.
void TakeInt(std::string_view text, int& field, int min = -kNoLimit, int max = kNoLimit) {
    const std::optional<int> value = ParseInt(text);
    if (value && *value >= min && *value <= max) {
        field = *value;
    }
}

// Like TakeInt without a range: an unreadable number keeps the field's current value.
void TakeNumber(std::string_view text, double& field) {
    if (const std::optional<double> value = SignedNumber(text)) {
        field = *value;
    }
}

// The first count UTF-8 characters of the text.
std::string_view FirstCharacters(std::string_view text, int count) {
    size_t end = 0;
    // Counts characters, not bytes. Each step moves past one lead byte and then every continuation
    // byte (10xxxxxx), so a two-byte character uses up one of count. A count of 0 gives an empty
    // view.
    for (int taken = 0; end < text.size() && taken < count; ++taken) {
        do {
            ++end;
        } while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80);
    }
    return text.substr(0, end);
}

void ReadDeadLed(std::string_view line, std::array<int, 4>& dead_led) {
    const std::vector<std::string_view> fields = SplitAtCommas(line);
    // fields[0] is the line's label, so field i+1 goes to DeadLed[i]. The on/off switch is limited
    // to 0 or 1, and each bin only to 0 and above.
    for (size_t i = 0; i < dead_led.size() && i + 1 < fields.size(); ++i) {
        TakeInt(fields[i + 1], dead_led[i], 0, i == 0 ? 1 : kNoLimit);
    }
}

void ReadItemLine(std::string_view line, TestItem& item) {
    const std::optional<ItemLine> parsed = SplitItemLine(line);
    // A line that is not an item line leaves the item as it was, including an empty name, which
    // ReadChipBlock then removes.
    if (!parsed) {
        return;
    }
    // The name is cut to kMaxItemNameLength characters before its blanks are trimmed.
    item.name = std::string(TrimBlanks(FirstCharacters(parsed->name, kMaxItemNameLength)));
    const std::vector<std::string_view>& fields = parsed->fields;
    // A missing field reads as empty text, which the Take helpers ignore.
    const auto field = [&fields](ItemField index) {
        return static_cast<size_t>(index) < fields.size() ? fields[index] : std::string_view();
    };
    TakeInt(field(kDelay), item.delayMs);
    TakeNumber(field(kVComp), item.vComp);
    TakeNumber(field(kIComp), item.iComp);
    TakeNumber(field(kMin), item.min);
    TakeNumber(field(kMax), item.max);
    TakeInt(field(kFailBin), item.failBin, 0);
    if (const std::string_view word = FieldCursor(field(kContTest)).Word(); !word.empty()) {
        // Only a non-empty word changes the flag: "True" sets it, and any other word clears it.
        item.contTest = word == "True";
    }
    TakeNumber(field(kStaValue1), item.staValue1);
    TakeNumber(field(kStaValue2), item.staValue2);
    if (const std::string_view word = FieldCursor(field(kCalibrationWay)).Word(); !word.empty()) {
        const auto known =
            std::find(kCalibrationWayWords.begin(), kCalibrationWayWords.end(), word);
        // The word's position in kCalibrationWayWords is the enum value; an unknown word becomes
        // Both.
        item.calibrationWay =
            known == kCalibrationWayWords.end()
                ? CalibrationWay::Both
                : static_cast<CalibrationWay>(known - kCalibrationWayWords.begin());
    }
    TakeNumber(field(kMulX), item.calMul);
    TakeNumber(field(kAddX), item.calAdd);
    // Only an XYZ item reads the y factor and offset; for other items they keep their values.
    if (!item.IsXyz()) {
        return;
    }
    TakeNumber(field(kMulY), item.calMulY);
    TakeNumber(field(kAddY), item.calAddY);
}

void ReadQuadrangleLine(std::string_view line, Quadrangle& quadrangle) {
    const std::array<std::string_view, 8> texts = QuadrangleNumberTexts(line);
    for (size_t i = 0; i < texts.size(); ++i) {
        // Even texts are x and odd texts are y, so text 5 is the y of point 2.
        double& coordinate = i % 2 == 0 ? quadrangle[i / 2].x : quadrangle[i / 2].y;
        TakeNumber(texts[i], coordinate);
    }
}

void ReadChipBlock(LineSource& in, ChipSetup& chip) {
    const WaferLine wafer = SplitWaferLine(in.Next());
    if (!wafer.fields.empty()) {
        // A negative or unreadable count leaves the item list at its current size. A larger count
        // is cut to kMaxItemsPerChip, so only that many item lines are read.
        if (const std::optional<int> count = ParseInt(wafer.fields[0]); count && *count >= 0) {
            chip.items.resize(static_cast<size_t>(std::min(*count, kMaxItemsPerChip)));
        }
    }
    in.Next();  // the item table's header
    for (TestItem& item : chip.items) {
        ReadItemLine(in.Next(), item);
        // An XYZ item is followed by its quadrangle line, so a block's line count depends on the
        // item types read. Every XYZ item writes into the chip's single quadrangle.
        if (item.IsXyz()) {
            ReadQuadrangleLine(in.Next(), chip.xyzQuadrangle);
        }
    }
    // A new item whose line held no name is no item: it could be neither tested nor saved.
    std::erase_if(chip.items, [](const TestItem& item) { return item.name.empty(); });
    TakeNumber(AfterFirstComma(in.Next()), chip.POLVoltage);
    TakeNumber(AfterFirstComma(in.Next()), chip.POLCurrent);
    TakeInt(AfterFirstComma(in.Next()), chip.POLDelay);
    if (const std::optional<int> step = ParseInt(AfterFirstComma(in.Next()))) {
        // The file's step becomes the field's index: 1 becomes 0 (the 1nm step), and any other
        // number becomes 1.
        chip.intWLStep = *step == 1 ? 0 : 1;
    }
    const std::string_view optic = FieldCursor(AfterFirstComma(in.Next())).Word();
    const auto level = std::find(kOpticWords.begin(), kOpticWords.end(), optic);
    // An unknown optic word keeps the current level.
    if (level != kOpticWords.end()) {
        chip.Optic = static_cast<OpticLevel>(level - kOpticWords.begin());
    }
    TakeNumber(AfterFirstComma(in.Next()), chip.IntegrationTime);
    // Held to at least 1 ms, the same floor WriteChipBlock applies.
    chip.IntegrationTime = std::max(chip.IntegrationTime, 1.0);
    TakeNumber(AfterFirstComma(in.Next()), chip.KeepLightVoltage);
    TakeNumber(AfterFirstComma(in.Next()), chip.KeepLightCurrent);
    TakeInt(AfterFirstComma(in.Next()), chip.KeepLightDelay);
    in.Next();  // the empty line that ends the block
}

bool UsableColumnCounts(const std::array<int, 3>& counts) {
    const bool none_negative =
        std::all_of(counts.begin(), counts.end(), [](int count) { return count >= 0; });
    // Usable when no count is negative and the three together fit in kMaxBinColumns.
    return none_negative && counts[0] + counts[1] + counts[2] <= kMaxBinColumns;
}

void ReadBinTable(LineSource& in, int machine_type, BinTable& table) {
    const std::optional<std::array<int, 3>> counts = ParseClassification(in.Next());
    // An unreadable or unusable classification line leaves the whole bin table as it was and ends
    // the reading.
    if (!counts || !UsableColumnCounts(*counts)) {
        return;
    }
    table.columnCounts = *counts;
    const int total = table.ColumnTotal();
    const std::vector<std::string> names = ParseColumnNames(in.Next(), total);
    table.columnNames.resize(static_cast<size_t>(total));
    // Names are copied from the front; columns beyond the parsed names keep whatever columnNames
    // held at those positions after the resize.
    std::copy(names.begin(), names.end(), table.columnNames.begin());
    in.Next();  // the MIN/MAX header
    // The number of bins comes from the machine, not the file. Bin lines beyond it stay unread,
    // and bins without a line keep what ResizeBins left.
    table.ResizeBins(std::clamp(machine_type, 0, kMaxBins));
    for (int bin = 0; bin < table.BinCount() && !in.AtEnd(); ++bin) {
        BinLine line = ParseBinLine(in.Next(), total);
        // A bin line without a code keeps the bin's current code.
        if (line.code) {
            table.SetBinCode(bin, std::move(*line.code));
        }
        for (size_t column = 0; column < line.cells.size(); ++column) {
            table.SetCell(bin, static_cast<int>(column), std::move(line.cells[column]));
        }
    }
}

const char* TrueFalse(bool value) {
    return value ? "true" : "false";
}

void WriteItem(GbkTextBuilder& out, int number, const TestItem& item,
               const Quadrangle& quadrangle) {
    const char* cont_test = item.contTest ? "True" : "False";
    // A calibration way beyond the word table is written as the table's last word.
    const size_t way_index =
        std::min(static_cast<size_t>(item.calibrationWay), kCalibrationWayWords.size() - 1);
    const char* way = kCalibrationWayWords[way_index].data();
    // Non-XYZ items are written without the y calibration pair and without a quadrangle line,
    // matching what ReadItemLine and ReadChipBlock expect.
    if (!item.IsXyz()) {
        out.Line(
            Printf(" %d ,    %s,       %d,         %f,  %f,   %f,    %f,        %d,      %s,"
                   "         %f,         %f,         %s,             %f,             %f",
                   number, item.name.c_str(), item.delayMs, item.vComp, item.iComp, item.min,
                   item.max, item.failBin, cont_test, item.staValue1, item.staValue2, way,
                   item.calMul, item.calAdd));
        return;
    }
    out.Line(
        Printf(" %d ,    %s,       %d,         %f,  %f,   %f,    %f,        %d,      %s,"
               "       %f,         %f,         %s,             %f,             %f,"
               "             %f,             %f",
               number, item.name.c_str(), item.delayMs, item.vComp, item.iComp, item.min, item.max,
               item.failBin, cont_test, item.staValue1, item.staValue2, way, item.calMul,
               item.calAdd, item.calMulY, item.calAddY));
    const Quadrangle& q = quadrangle;
    out.Line(
        Printf("    XYZ: point1_X %f,  point1_Y %f,  point2_X %f,  point2_Y %f,  point3_X %f, "
               " point3_Y %f,  point4_X %f,  point4_Y %f",
               q[0].x, q[0].y, q[1].x, q[1].y, q[2].x, q[2].y, q[3].x, q[3].y));
}

void WriteChipBlock(GbkTextBuilder& out, int number, const ChipSetup& chip) {
    const int count = std::min(static_cast<int>(chip.items.size()), kMaxItemsPerChip);
    // The block header holds the chip number from 1, the item count capped as in reading, whether
    // the chip has optical and XYZ items, and its count of reverse items.
    out.Line(Printf(" Wafer %d:, %d, %s, %s, %d", number, count, TrueFalse(chip.HasOpticalItems()),
                    TrueFalse(chip.HasXyzItem()), chip.ReverseItemCount()));
    out.Line(kItemHeader);
    for (int i = 0; i < count; ++i) {
        WriteItem(out, i + 1, chip.items[static_cast<size_t>(i)], chip.xyzQuadrangle);
    }
    out.Line(Printf("POLVoltage:, %f", chip.POLVoltage));
    out.Line(Printf("POLCurrent:, %f", chip.POLCurrent));
    out.Line(Printf("POLDelay:, %d", chip.POLDelay));
    // The index is written as its word; ReadChipBlock maps a step of 1 back to index 0.
    out.Line(chip.intWLStep == 0 ? "intWLStep:, 1nm" : "intWLStep:, 5nm");
    const size_t optic = std::min(static_cast<size_t>(chip.Optic), kOpticWords.size() - 1);
    out.Line(std::string("Optic:, ") + std::string(kOpticWords[optic]));
    // Written with one decimal and the same 1 ms floor as reading.
    out.Line(Printf("IntegrationTime:, %0.1f", std::max(chip.IntegrationTime, 1.0)));
    out.Line(Printf("KeepLightVoltage:, %f", chip.KeepLightVoltage));
    out.Line(Printf("KeepLightCurrent:, %f", chip.KeepLightCurrent));
    out.Line(Printf("KeepLightDelay:, %d", chip.KeepLightDelay));
    out.Line("");
}

void WriteBinTable(GbkTextBuilder& out, const BinTable& table) {
    const std::array<int, 3>& counts = table.columnCounts;
    out.Line(Printf("Classification:,    %d,    %d,    %d", counts[0], counts[1], counts[2]));
    const int total = table.ColumnTotal();
    std::string names = "BIN,    NAME,      ";
    for (int column = 0; column < total; ++column) {
        (names += table.ColumnName(column)) += ",    ";
    }
    out.Line(names);
    std::string limits = "BIN,    NAME,    ";
    // Limit headings go per column group: a group of kQuadrangleWidth columns gets eight x/y
    // headings, and any other group gets MIN and MAX. The walk stops at the first empty name.
    for (int column = 0; column < total && !table.ColumnName(column).empty();) {
        const int width = GroupWidthOfColumnName(table.ColumnName(column));
        const bool quadrangle = width == kQuadrangleWidth;
        limits += quadrangle ? "X0,    Y0,    X1,    Y1,    X2,    Y2,    X3,    Y3,    "
                             : "MIN,    MAX,    ";
        column += width;
    }
    out.Line(limits);
    for (int bin = 0; bin < table.BinCount(); ++bin) {
        // Each bin line is the bin number, its code, then every cell in column order.
        std::string line = Printf("%d,   %s,   ", bin, table.BinCode(bin).c_str());
        for (int column = 0; column < total; ++column) {
            (line += table.Cell(bin, column)) += ",    ";
        }
        out.Line(line);
    }
}

}  // namespace

bool ReadStandardFile(const std::vector<std::string>& lines, int machine_type, Recipe& recipe) {
    // Only an empty file or a wrong magic word is refused. After that the read returns true,
    // keeping the recipe's values for anything missing or unreadable.
    if (lines.empty() || FieldCursor(lines.front()).Word() != kMagic) {
        return false;
    }
    LineSource in(lines);
    in.Next();  // "General:"
    // Only the number at the start of the diameter's word is taken.
    TakeNumber(LeadingNumberText(FieldCursor(AfterFirstComma(in.Next())).Word()),
               recipe.DiameterOptic);
    for (const GeneralIntLine& general : kGeneralIntLines) {
        // kGeneralIntLines gives each general integer its recipe field and range in file order;
        // WriteStandardFile walks the same table.
        TakeInt(AfterFirstComma(in.Next()), recipe.*general.field, general.min, general.max);
    }
    ReadDeadLed(in.Next(), recipe.DeadLed);
    in.Next();  // the empty line that ends the general settings
    // All three chip blocks are read, whether or not the chip arrangement uses them.
    for (ChipSetup& chip : recipe.chips) {
        ReadChipBlock(in, chip);
    }
    ReadBinTable(in, machine_type, recipe.binTable);
    return true;
}

std::string WriteStandardFile(const Recipe& recipe, const std::tm& save_time) {
    GbkTextBuilder out;
    // The first line is the magic word followed by the save time.
    out.Line(std::string(kMagic) + "   " + SaveTimeText(save_time));
    out.Line(kGeneralLine);
    out.Line(Printf("DiameterOptic:,    %f", recipe.DiameterOptic));
    for (const GeneralIntLine& general : kGeneralIntLines) {
        out.Line(std::string(general.prefix) + std::to_string(recipe.*general.field));
    }
    const std::array<int, 4>& dead = recipe.DeadLed;
    out.Line(Printf("DeadLed:, %d,%d,%d,%d", dead[0], dead[1], dead[2], dead[3]));
    out.Line("");
    // Chip blocks are numbered from 1, in the order ReadStandardFile reads them back.
    for (size_t chip = 0; chip < recipe.chips.size(); ++chip) {
        WriteChipBlock(out, static_cast<int>(chip) + 1, recipe.chips[chip]);
    }
    WriteBinTable(out, recipe.binTable);
    return out.Bytes();
}

}  // namespace led
