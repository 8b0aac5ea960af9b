#include <algorithm>
#include <optional>

#include "common/field_readers.h"
#include "common/printf.h"
#include "engine/standard_file.h"
#include "engine/standard_file_layout.h"
#include "grading/column_name.h"

namespace led {
namespace {

using namespace standard_file;

// Wraps text in double quotes for messages, so blanks and empty values stay visible, e.g. an empty
// value shows as "".
std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// How a finding names a "key:, value" line.
std::string LineName(std::string_view key) {
    // For key "POLDelay" this gives: the "POLDelay:," line.
    return "the " + Quoted(std::string(key) + ":,") + " line";
}

// Walks the lines in the reader's order and notes every departure from the layout.
class StandardFileChecker {
  public:
    // Holds a reference to the lines, so the vector must outlive the checker; CheckStandardFile
    // keeps it alive by using a temporary checker.
    StandardFileChecker(const std::vector<std::string>& lines, int machine_type)
        : lines_(lines), machineType_(machine_type) {}

    // Moves the findings out, so it is meant to be called once per checker.
    std::vector<FormatFinding> Run() {
        if (lines_.empty()) {
            return {{0, "the file is empty"}};
        }
        const std::string_view magic = FieldCursor(lines_.front()).Word();
        if (magic != kMagic) {
            return {{1, "first word is " + Quoted(magic) + ", not \"QK00\": not a standard file"}};
        }
        // Index 1 skips the magic line, which the checks above have already handled.
        next_ = 1;
        CheckGeneral();
        // Stops early once the file has ended, so a truncated file gives one end-of-file finding
        // rather than one per remaining section.
        for (int chip = 1; chip <= kChipSlots && !ended_; ++chip) {
            CheckChipBlock(chip);
        }
        if (!ended_) {
            CheckBinTable();
        }
        return std::move(findings_);
    }

  private:
    // The next line, or nullopt (with one finding) when the file has ended before it.
    std::optional<std::string_view> Next(std::string_view what) {
        // After the first end-of-file finding, later calls stay silent, so each file reports
        // running out only once.
        if (ended_) {
            return std::nullopt;
        }
        if (next_ >= lines_.size()) {
            ended_ = true;
            Report(0, "the file ends before " + std::string(what));
            return std::nullopt;
        }
        // Post-increment makes next_ equal to the 1-based number of the line just returned, which
        // is what LineNumber reports.
        return lines_[next_++];
    }
    int LineNumber() const { return static_cast<int>(next_); }  // of the line last taken
    void Report(int line, std::string message) { findings_.push_back({line, std::move(message)}); }

    // The value text of a "key:, value" line; nullopt (with a finding) for another key.
    std::optional<std::string_view> KeyedValue(std::string_view line, std::string_view key) {
        // The match is exact and at the start of the line: a leading blank or a missing comma
        // after the colon makes the line count as a different key.
        const std::string expected = std::string(key) + ":,";
        if (!line.starts_with(expected)) {
            Report(LineNumber(), "expected " + LineName(key));
            return std::nullopt;
        }
        // The value keeps its blanks; callers trim it or leave that to the number tests.
        return line.substr(expected.size());
    }

    void CheckDecimalLine(std::string_view key) {
        const std::optional<std::string_view> line = Next(LineName(key));
        if (!line) {
            return;
        }
        const std::optional<std::string_view> value = KeyedValue(*line, key);
        // A wrong key has already been reported by KeyedValue, so only a present value is tested
        // as a number.
        if (value && !IsDecimalText(*value)) {
            Report(LineNumber(),
                   std::string(key) + ": " + Quoted(TrimBlanks(*value)) + " is not a number");
        }
    }

    // Returns nullopt both for text that is not a whole number and for a value out of min..max, so
    // callers check further only values the reader would take.
    std::optional<int> CheckIntText(std::string_view key, std::string_view text, int min, int max) {
        const std::optional<int> value = WholeInt(text);
        if (!value) {
            Report(LineNumber(),
                   std::string(key) + ": " + Quoted(TrimBlanks(text)) + " is not a whole number");
        } else if (*value < min || *value > max) {
            // When max is kNoLimit, only the lower bound is named: min 0 and value -3 gives "below
            // 0".
            const std::string range =
                max == kNoLimit ? Printf("below %d", min) : Printf("outside %d..%d", min, max);
            Report(LineNumber(), Printf("%s %d is %s and is not read", std::string(key).c_str(),
                                        *value, range.c_str()));
            return std::nullopt;
        }
        return value;
    }

    // A valid bin lies in 0..machineType_-1: with 8 bins, 8 is reported as not below 8 bins and -1
    // as below 0.
    void CheckBin(std::string_view what, int bin) {
        if (bin < 0) {
            Report(LineNumber(),
                   Printf("%s is %d: below 0, so not read", std::string(what).c_str(), bin));
        } else if (bin >= machineType_) {
            Report(LineNumber(), Printf("%s is %d: not below the machine's %d bins",
                                        std::string(what).c_str(), bin, machineType_));
        }
    }

    // Without explicit bounds, any whole number that fits is accepted; the line still has to carry
    // the right key.
    std::optional<int> CheckIntLine(std::string_view key, int min = -kNoLimit, int max = kNoLimit) {
        const std::optional<std::string_view> line = Next(LineName(key));
        if (!line) {
            return std::nullopt;
        }
        const std::optional<std::string_view> value = KeyedValue(*line, key);
        if (!value) {
            return std::nullopt;
        }
        return CheckIntText(key, *value, min, max);
    }

    // A line holding only blanks counts as empty.
    void CheckEmptyLine(std::string_view what) {
        const std::optional<std::string_view> line = Next("the empty line " + std::string(what));
        if (line && !TrimBlanks(*line).empty()) {
            Report(LineNumber(), "expected the empty line " + std::string(what));
        }
    }

    // The heading is compared after trimming, so blanks around it are allowed.
    void CheckGeneral() {
        if (const auto line = Next("\"General:\""); line && TrimBlanks(*line) != kGeneralLine) {
            Report(LineNumber(), "expected \"General:\"");
        }
        CheckDecimalLine("DiameterOptic");
        std::optional<int> chip_type;
        std::optional<int> package_way;
        // Bin lines are not range-checked by CheckIntText but against the machine's bin count; the
        // other lines use their own min..max. Chip type and package way are remembered for the
        // cross-check below.
        for (const GeneralIntLine& general : kGeneralIntLines) {
            const std::string_view key = KeyOf(general.prefix);
            if (general.isBin) {
                if (const std::optional<int> bin = CheckIntLine(key)) {
                    CheckBin(key, *bin);
                }
                continue;
            }
            const std::optional<int> value = CheckIntLine(key, general.min, general.max);
            if (general.field == &Recipe::intChipType) {
                chip_type = value;
            }
            if (general.field == &Recipe::intPackageway) {
                package_way = value;
            }
        }
        // Package way must be 1 when chip type is above 9 and 0 otherwise: chip type 12 with
        // package way 0 is reported. The check runs only when both values were read and in range.
        if (chip_type && package_way && *package_way != (*chip_type > 9 ? 1 : 0)) {
            Report(0, Printf("intPackageway %d does not follow intChipType %d (1 above 9)",
                             *package_way, *chip_type));
        }
        CheckDeadLed();
        CheckEmptyLine("after the general settings");
    }

    void CheckDeadLed() {
        const std::optional<std::string_view> line = Next(LineName("DeadLed"));
        if (!line) {
            return;
        }
        const std::optional<std::string_view> value = KeyedValue(*line, "DeadLed");
        if (!value) {
            return;
        }
        const std::vector<std::string_view> fields = SplitAtCommas(*value);
        // A wrong count is reported but the first four fields present are still checked one by
        // one.
        if (fields.size() != 4) {
            Report(LineNumber(), Printf("DeadLed holds %zu values, 4 expected", fields.size()));
        }
        // Field 0 is the check switch, 0 or 1; fields 1 to 3 are the dead-LED bins of chips 1 to
        // 3.
        for (size_t i = 0; i < std::min<size_t>(fields.size(), 4); ++i) {
            if (i == 0) {
                CheckIntText("DeadLed check", fields[i], 0, 1);
            } else if (const auto bin = CheckIntText("DeadLed", fields[i], -kNoLimit, kNoLimit)) {
                CheckBin(Printf("dead-LED bin of chip %zu", i), *bin);
            }
        }
    }

    void CheckChipBlock(int chip) {
        const std::string wafer_what = Printf("the Wafer line of chip %d", chip);
        const std::optional<std::string_view> line = Next(wafer_what);
        if (!line) {
            return;
        }
        // The head is expected to be "Wafer <chip>:" after trimming, followed by four fields: item
        // count, the two flags and the reverse item count.
        const WaferLine wafer = SplitWaferLine(*line);
        int count = 0;
        // On a malformed Wafer line the count stays 0, so no item lines are taken and the lines
        // after the header are checked as the chip's fixed settings.
        if (TrimBlanks(wafer.head) != Printf("Wafer %d:", chip) || wafer.fields.size() != 4) {
            Report(LineNumber(), Printf("expected \" Wafer %d:, <items>, true|false, true|false, "
                                        "<reverse items>\"",
                                        chip));
        } else if (const std::optional<int> read =
                       CheckIntText("item count", wafer.fields[0], 0, kNoLimit)) {
            // A count above kMaxItemsPerChip is reported and capped, so only as many item lines as
            // the reader takes are checked as items.
            count = std::min(*read, kMaxItemsPerChip);
            if (*read > kMaxItemsPerChip) {
                Report(LineNumber(), Printf("item count %d is above %d; only %d items are read",
                                            *read, kMaxItemsPerChip, kMaxItemsPerChip));
            }
        }
        // Saved because taking the header and item lines moves LineNumber on, while the flag
        // findings must point at the Wafer line.
        const int wafer_line = LineNumber();
        if (const auto header = Next("the item table's header line");
            header && TrimBlanks(*header) != kItemHeader) {
            Report(LineNumber(), "expected the item table's header line");
        }
        // Collects the item names only, which are enough to derive the flags and reverse count
        // that the Wafer line should carry.
        ChipSetup items;
        for (int i = 1; i <= count && !ended_; ++i) {
            CheckItem(i, items);
        }
        // The comparison needs all four fields, and it is skipped when the file ended inside the
        // items, since the item set would be incomplete.
        if (wafer.fields.size() == 4 && !ended_) {
            CheckWaferAgainstItems(wafer, items, wafer_line);
        }
        // These eight lines follow every chip's items in this fixed order, and each is looked for
        // even when an earlier one was wrong.
        CheckDecimalLine("POLVoltage");
        CheckDecimalLine("POLCurrent");
        CheckIntLine("POLDelay");
        CheckWordLine("intWLStep", std::array<std::string_view, 2>{"1nm", "5nm"});
        CheckWordLine("Optic", kOpticWords);
        CheckIntegrationTime();
        CheckDecimalLine("KeepLightVoltage");
        CheckDecimalLine("KeepLightCurrent");
        CheckIntLine("KeepLightDelay");
        CheckEmptyLine(Printf("after chip %d", chip));
    }

    template <size_t N>
    void CheckWordLine(std::string_view key, const std::array<std::string_view, N>& words) {
        const std::optional<std::string_view> line = Next(LineName(key));
        if (!line) {
            return;
        }
        const std::optional<std::string_view> value = KeyedValue(*line, key);
        if (!value) {
            return;
        }
        // The value is trimmed, but the match against the allowed words is case-sensitive.
        const std::string_view word = TrimBlanks(*value);
        if (std::find(words.begin(), words.end(), word) == words.end()) {
            std::string allowed;
            for (const std::string_view each : words) {
                allowed += " " + Quoted(each);
            }
            Report(LineNumber(), std::string(key) + " " + Quoted(word) + " is none of" + allowed);
        }
    }

    void CheckIntegrationTime() {
        const std::optional<std::string_view> line = Next(LineName("IntegrationTime"));
        if (!line) {
            return;
        }
        const std::optional<std::string_view> value = KeyedValue(*line, "IntegrationTime");
        if (!value) {
            return;
        }
        if (!IsDecimalText(*value)) {
            Report(LineNumber(),
                   "IntegrationTime: " + Quoted(TrimBlanks(*value)) + " is not a number");
        } else if (RunToDouble(TrimBlanks(*value)) < 1.0) {
            Report(LineNumber(), "IntegrationTime " + std::string(TrimBlanks(*value)) +
                                     " is below 1.0 ms and is read as 1.0");
        }
    }

    void CheckWaferAgainstItems(const WaferLine& wafer, const ChipSetup& chip, int line) {
        // The Wafer flags are lowercase true or false; each is first checked for form, and only a
        // well-formed flag is compared with what the items give.
        const auto check_flag = [&](std::string_view text, bool derived, const char* what) {
            const std::string_view word = TrimBlanks(text);
            if (word != "true" && word != "false") {
                Report(line, Printf("the %s flag %s is neither true nor false", what,
                                    Quoted(word).c_str()));
            } else if ((word == "true") != derived) {
                Report(line, Printf("the Wafer line says %s for %s, the items say %s",
                                    std::string(word).c_str(), what, derived ? "true" : "false"));
            }
        };
        // Field 1 tells whether the chip has optical items and field 2 whether it has an XYZ item;
        // field 0, the item count, was checked before.
        check_flag(wafer.fields[1], chip.HasOpticalItems(), "optical items");
        check_flag(wafer.fields[2], chip.HasXyzItem(), "XYZ item");
        // The reverse count is taken untrimmed, unlike the flags above.
        const std::optional<int> reverse = WholeInt(wafer.fields[3]);
        if (!reverse) {
            Report(line, "the reverse item count is not a whole number");
        } else if (*reverse != chip.ReverseItemCount()) {
            Report(line, Printf("the Wafer line gives %d reverse items, the items hold %d",
                                *reverse, chip.ReverseItemCount()));
        }
    }

    void CheckItemName(std::string_view name) {
        if (static_cast<int>(name.size()) > kMaxItemNameLength) {
            Report(LineNumber(), Printf("item name %s is longer than %d characters",
                                        Quoted(name).c_str(), kMaxItemNameLength));
        }
        // Everything from the first "(" on is the repeat suffix, e.g. "(3)" in a name ending in
        // "(3)".
        const size_t open = name.find('(');
        const std::string_view repeat = open == std::string_view::npos ? "" : name.substr(open);
        // The suffix must be "(" plus a whole number of at least 2 plus ")": "(1)", "()" and "(x)"
        // all fail, since a non-number becomes 0.
        const bool repeat_ok =
            repeat.empty() || (repeat.size() > 2 && repeat.back() == ')' &&
                               WholeInt(repeat.substr(1, repeat.size() - 2)).value_or(0) >= 2);
        // One finding covers both an unknown test type and a bad repeat suffix.
        if (!ItemTypeOfName(name) || !repeat_ok) {
            Report(LineNumber(), "item name " + Quoted(name) +
                                     " is not a test type, "
                                     "optionally followed by (2), (3), ...");
        }
    }

    void CheckItem(int number, ChipSetup& chip) {
        const std::optional<std::string_view> line = Next(Printf("item line %d", number));
        if (!line) {
            return;
        }
        // Without an item name the line cannot be split into fields, so nothing more of it is
        // checked.
        const std::optional<ItemLine> item = SplitItemLine(*line);
        if (!item) {
            Report(LineNumber(), Printf("item line %d expected: it holds no item name", number));
            return;
        }
        // Item numbers run 1, 2, 3 within each chip; a number that is missing or not a whole
        // number also fails this test.
        if (WholeInt(item->number) != number) {
            Report(LineNumber(), Printf("item number %d expected, found %s", number,
                                        Quoted(item->number).c_str()));
        }
        CheckItemName(item->name);
        // The name is recorded even when it was reported above, so the Wafer line is still
        // compared against every item line.
        chip.items.push_back(TestItem{.name = std::string(item->name)});
        const bool xyz = IsQuadrangleItem(item->name);
        // XYZ items carry kXyzItemFieldCount fields after the name, other items
        // kRangeItemFieldCount; a wrong count is reported and only the fields present up to the
        // expected number are checked.
        const size_t expected = xyz ? kXyzItemFieldCount : kRangeItemFieldCount;
        if (item->fields.size() != expected) {
            Report(LineNumber(),
                   Printf("item %s has %zu fields after its name, %zu expected",
                          std::string(item->name).c_str(), item->fields.size(), expected));
        }
        static constexpr std::array<const char*, kXyzItemFieldCount> kFieldNames = {
            "Delay(ms)",
            "VComp(V)",
            "IComp(mA)",
            "Min",
            "Max",
            "FailBin",
            "ContTest",
            "StaValue1",
            "StaValue2",
            "CalibrationWay",
            "CalibrationParameter*",
            "CalibrationParameter+",
            "CalibrationParameter y*",
            "CalibrationParameter y+"};
        // Field i is named by kFieldNames[i] in messages and checked by its kind: whole numbers
        // for delay and fail bin, fixed words for ContTest and CalibrationWay, decimals for the
        // rest.
        for (size_t i = 0; i < std::min(expected, item->fields.size()); ++i) {
            const std::string_view text = item->fields[i];
            const std::string what = std::string(item->name) + " " + kFieldNames[i];
            switch (static_cast<ItemField>(i)) {
                case kDelay:
                    CheckIntText(what, text, -kNoLimit, kNoLimit);
                    break;
                case kFailBin:
                    if (const auto bin = CheckIntText(what, text, -kNoLimit, kNoLimit)) {
                        CheckBin(what, *bin);
                    }
                    break;
                case kContTest:
                    // Unlike the Wafer flags, ContTest is capitalised: True or False.
                    if (TrimBlanks(text) != "True" && TrimBlanks(text) != "False") {
                        Report(LineNumber(), what + " " + Quoted(TrimBlanks(text)) +
                                                 " is neither True nor False");
                    }
                    break;
                case kCalibrationWay:
                    if (std::find(kCalibrationWayWords.begin(), kCalibrationWayWords.end(),
                                  TrimBlanks(text)) == kCalibrationWayWords.end()) {
                        Report(LineNumber(), what + " " + Quoted(TrimBlanks(text)) +
                                                 " is none of offset, multiple, both");
                    }
                    break;
                default:
                    if (!IsDecimalText(text)) {
                        Report(LineNumber(),
                               what + ": " + Quoted(TrimBlanks(text)) + " is not a number");
                    }
            }
        }
        // An XYZ item is followed by one more line holding its quadrangle, which is taken as part
        // of the item.
        if (xyz) {
            CheckQuadrangleLine(item->name);
        }
    }

    void CheckQuadrangleLine(std::string_view item_name) {
        const auto line = Next("the quadrangle line of " + std::string(item_name));
        if (!line) {
            return;
        }
        // Eight number texts, four X/Y corner pairs, each named by kQuadrangleLabels in findings.
        const std::array<std::string_view, 8> texts = QuadrangleNumberTexts(*line);
        for (size_t i = 0; i < texts.size(); ++i) {
            if (!IsDecimalText(texts[i])) {
                Report(LineNumber(),
                       "XYZ quadrangle: " + std::string(kQuadrangleLabels[i]) + " has no number");
            }
        }
    }

    void CheckBinTable() {
        const std::optional<std::string_view> line = Next(LineName(kClassificationKey));
        if (!line) {
            return;
        }
        const std::optional<std::string_view> value = KeyedValue(*line, kClassificationKey);
        if (!value) {
            return;
        }
        const std::vector<std::string_view> fields = SplitAtCommas(*value);
        std::array<int, 3> counts{};
        // Exactly three counts are needed, one per chip; anything else makes the table unusable,
        // though the counts present are still checked.
        bool usable = fields.size() == counts.size();
        if (!usable) {
            Report(LineNumber(), "Classification needs the column counts of 3 chips");
        }
        // Each count must lie in 0..kMaxBinColumns; a count that fails makes the table unusable
        // and adds 0 to the total.
        for (size_t i = 0; i < std::min(fields.size(), counts.size()); ++i) {
            const std::optional<int> count = CheckIntText(Printf("column count of chip %zu", i + 1),
                                                          fields[i], 0, kMaxBinColumns);
            usable = usable && count.has_value();
            counts[i] = count.value_or(0);
        }
        // The three counts must also sum to no more than kMaxBinColumns, otherwise the reader
        // skips the whole table.
        const int total = counts[0] + counts[1] + counts[2];
        if (usable && total > kMaxBinColumns) {
            Report(LineNumber(), Printf("column total %d is above %d: the bin table is not read",
                                        total, kMaxBinColumns));
            return;
        }
        // With no usable counts the remaining lines are left unchecked, because their column
        // layout cannot be known.
        if (!usable) {
            return;
        }
        const std::vector<std::string> names = CheckColumnNames(counts);
        CheckLimitsHeader(names);
        CheckBinLines(names);
    }

    std::vector<std::string> CheckColumnNames(const std::array<int, 3>& counts) {
        const std::optional<std::string_view> line = Next("the column name line");
        if (!line) {
            return {};
        }
        const std::vector<std::string_view> labels = SplitAtCommas(*line);
        // The first two labels are BIN and NAME, compared after trimming; the item column names
        // follow them.
        if (labels.size() < 2 || TrimBlanks(labels[0]) != "BIN" ||
            TrimBlanks(labels[1]) != "NAME") {
            Report(LineNumber(), "the column name line must start with \"BIN,    NAME,\"");
        }
        const int total = counts[0] + counts[1] + counts[2];
        // The names found must match the counts' total; a mismatch is reported, and the list is
        // then fitted to the total.
        std::vector<std::string> names = ParseColumnNames(*line, kMaxBinColumns + 1);
        if (static_cast<int>(names.size()) != total) {
            Report(LineNumber(),
                   Printf("the line names %zu columns, the counts give %d", names.size(), total));
        }
        // Resizing pads a short list with empty names, which CheckChipColumns and
        // CheckLimitsHeader treat as the end, and cuts a long one.
        names.resize(static_cast<size_t>(total));
        int first = 0;
        // Columns are split into consecutive runs per chip: counts 4, 2, 0 give chip 1 columns
        // 0..3, chip 2 columns 4..5 and chip 3 none.
        for (int chip = 0; chip < kChipSlots; ++chip) {
            CheckChipColumns(names, chip, first, first + counts[static_cast<size_t>(chip)]);
            first += counts[static_cast<size_t>(chip)];
        }
        return names;
    }

    void CheckChipColumns(const std::vector<std::string>& names, int chip, int first, int end) {
        const std::string prefix = Printf("C%d-", chip + 1);
        for (int column = first; column < end;) {
            const std::string& name = names[static_cast<size_t>(column)];
            // An empty name here comes from padding or a blank label; the check stops there, and
            // the bin lines' column count still shows the shortfall.
            if (name.empty()) {
                return;  // names after the first empty one are not read
            }
            if (!name.starts_with(prefix) || !ItemTypeOfName(ItemOfColumnName(name))) {
                Report(LineNumber(),
                       Printf("column %d: %s is not a %s<item> name of chip %d", column + 1,
                              Quoted(name).c_str(), prefix.c_str(), chip + 1));
            }
            // The group width comes from the name; a group's columns all repeat its name, e.g. a
            // width-2 name at column 0 must appear again at column 1.
            const int width = GroupWidthOfColumnName(name);
            // A group that would cross into the next chip's columns is reported and ends this
            // chip's check, since its later columns cannot be aligned.
            if (column + width > end) {
                Report(LineNumber(), Printf("column %d: the %d columns of %s do not fit in chip "
                                            "%d's columns",
                                            column + 1, width, name.c_str(), chip + 1));
                return;
            }
            for (int other = column + 1; other < column + width; ++other) {
                if (names[static_cast<size_t>(other)] != name) {
                    Report(LineNumber(),
                           Printf("column %d: %s, expected %s (a group of %d)", other + 1,
                                  Quoted(names[static_cast<size_t>(other)]).c_str(), name.c_str(),
                                  width));
                }
            }
            // Skips the rest of the group so the next name checked starts a group.
            column += width;
        }
    }

    void CheckLimitsHeader(const std::vector<std::string>& names) {
        const std::optional<std::string_view> line = Next("the MIN/MAX header line");
        if (!line) {
            return;
        }
        std::vector<std::string_view> expected = {"BIN", "NAME"};
        // Builds the expected labels group by group up to the first empty name: a quadrangle group
        // adds eight corner labels, any other group adds MIN and MAX.
        for (size_t column = 0; column < names.size() && !names[column].empty();) {
            const bool quadrangle = GroupWidthOfColumnName(names[column]) == kQuadrangleWidth;
            if (quadrangle) {
                expected.insert(expected.end(), {"X0", "Y0", "X1", "Y1", "X2", "Y2", "X3", "Y3"});
            } else {
                expected.insert(expected.end(), {"MIN", "MAX"});
            }
            // Advances by the label count of the group kind, not by the name's own width.
            column += static_cast<size_t>(quadrangle ? kQuadrangleWidth : kLimitPairWidth);
        }
        std::vector<std::string_view> found;
        // Blank fields are dropped before comparing, so extra commas or padding between labels do
        // not matter.
        for (const std::string_view field : SplitAtCommas(*line)) {
            if (!TrimBlanks(field).empty()) {
                found.push_back(TrimBlanks(field));
            }
        }
        // One finding for any difference, including order, missing labels or extra labels.
        if (found != expected) {
            Report(LineNumber(), "the MIN/MAX header line does not match the column names");
        }
    }

    void CheckBinLines(const std::vector<std::string>& names) {
        const int total = static_cast<int>(names.size());
        // Every remaining line counts as a bin line, and its position gives the expected bin
        // number, starting at 0.
        for (int bin = 0; next_ < lines_.size(); ++bin) {
            // The reader takes at most machineType_ bin lines; the rest are counted in one finding
            // aimed at the first line not read.
            if (bin >= machineType_) {
                Report(LineNumber() + 1,
                       Printf("%zu bin lines from here on are beyond the machine's %d bins "
                              "and are not read",
                              lines_.size() - next_, machineType_));
                return;
            }
            // The loop condition guarantees a line is left, so Next cannot return nullopt here.
            const std::string_view line = *Next("a bin line");
            const BinLine parsed = ParseBinLine(line, kMaxBinColumns + 1);
            std::string_view number = parsed.numberWord;
            // A trailing comma on the bin number word is dropped before it is read.
            if (!number.empty() && number.back() == ',') {
                number.remove_suffix(1);
            }
            const std::optional<int> read = WholeInt(number);
            if (!read) {
                Report(LineNumber(), Printf("bin line %d has no bin number", bin));
            } else if (*read < 0) {
                Report(LineNumber(), Printf("bin number %d is below 0", *read));
            } else if (*read != bin) {
                Report(LineNumber(), Printf("bin number %d where bin %d is expected (a bin "
                                            "line's place gives its bin)",
                                            *read, bin));
            }
            // A line that ParseBinLine does not mark with a code is reported along with a wrong
            // cell count.
            if (!parsed.code || static_cast<int>(parsed.cellWords.size()) != total) {
                Report(LineNumber(), Printf("bin %d holds %zu values, the table has %d columns",
                                            bin, parsed.cellWords.size(), total));
            }
            for (size_t column = 0; column < parsed.cellWords.size() && column < names.size();
                 ++column) {
                std::string_view cell = parsed.cellWords[column];
                // Each cell may end in the comma that separates it from the next.
                if (cell.back() == ',') {
                    cell.remove_suffix(1);
                }
                // An empty cell or NULL is accepted; any other cell must be a decimal number.
                if (!cell.empty() && cell != "NULL" && !IsDecimalText(cell)) {
                    Report(LineNumber(),
                           Printf("bin %d, column %zu (%s): %s is not a number", bin, column + 1,
                                  names[column].c_str(), Quoted(cell).c_str()));
                }
            }
        }
    }

    // Borrowed, not copied; the checker must not outlive the caller's lines.
    const std::vector<std::string>& lines_;
    int machineType_;
    // Index of the next line to take, which is also the 1-based number of the line last taken.
    size_t next_ = 0;
    // Set once the lines run out and never cleared; all later steps then stop or see no line.
    bool ended_ = false;
    // Kept in the order found, which follows the file's layout rather than line number.
    std::vector<FormatFinding> findings_;
};

}  // namespace

// Each call makes a fresh checker, so findings never carry over between files.
std::vector<FormatFinding> CheckStandardFile(const std::vector<std::string>& lines,
                                             int machine_type) {
    return StandardFileChecker(lines, machine_type).Run();
}

}  // namespace led
