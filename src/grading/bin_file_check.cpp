#include "grading/bin_file.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "common/field_readers.h"
#include "common/printf.h"
#include "grading/bin_file_lines.h"
#include "grading/column_name.h"

namespace led {
namespace {

// The name fields of the name line, split at commas (the reader finds the same names when
// every one of them starts with "C").
std::vector<std::string_view> NameFields(std::string_view line) {
    // The name line starts like a bin line: "BIN" falls into the number and "NAME" into the code,
    // so the fields that remain are the names.
    const BinLineParts parts = SplitBinLine(line);
    std::vector<std::string_view> names;
    for (std::string_view field : parts.fields)
        names.push_back(TrimBlanks(field));
    // The line ends in ",    ".
    if (!names.empty() && names.back().empty())
        names.pop_back();
    return names;
}

// "C<chip>-<item>" with an item of letters and an optional "(n)"; the chip (1..3) or 0.
int ChipOfWellFormedName(std::string_view name) {
    // At least four characters, as in "C1-x".
    if (name.size() < 4 || name[0] != 'C' || name[1] < '1' || name[1] > '3' || name[2] != '-') {
        return 0;
    }
    const std::string_view item = name.substr(3);
    size_t letters = 0;
    while (letters < item.size() && std::isalpha(static_cast<unsigned char>(item[letters]))) {
        ++letters;
    }
    if (letters == 0)
        return 0;
    const std::string_view repeat = item.substr(letters);
    // "C2-IV(3)" gives 2. "C2-IV(" and "C2-IV()" give 0, because the brackets must enclose at
    // least one digit.
    if (!repeat.empty()) {
        if (repeat.size() < 3 || repeat.front() != '(' || repeat.back() != ')')
            return 0;
        for (char c : repeat.substr(1, repeat.size() - 2)) {
            if (!std::isdigit(static_cast<unsigned char>(c)))
                return 0;
        }
    }
    return name[1] - '0';
}

bool IsCellNumber(std::string_view text) {
    double value = 0.0;
    // The whole text must parse and the value must be finite: "12abc" fails because parsing stops
    // early, and "inf" parses but is not finite.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

class BinFileChecker {
  public:
    explicit BinFileChecker(const std::vector<std::string>& lines) : lines_(lines) {}

    std::vector<FormatFinding> Run() {
        if (lines_.empty())
            return {{0, "the file is empty"}};
        if (!HasBinFileMagic(lines_[0]))
            return {{1, "the first word is not QK01"}};
        // If the counts or names cannot be used, the column total is unknown and the bin lines are
        // not checked.
        if (!CheckCounts() || !CheckNames())
            return findings_;
        // Four lines hold the header lines and the group heading line. With exactly four lines
        // there are no bin lines and nothing is reported. The heading line's text itself is never
        // checked.
        if (lines_.size() < kFirstBinLine) {
            Report(0, "the group heading line is missing");
            return findings_;
        }
        for (size_t index = kFirstBinLine; index < lines_.size(); ++index) {
            // One finding at the first bin line past kMaxBins, which ResizeBins also uses as its
            // limit; the lines after it are not checked.
            if (index - kFirstBinLine == kMaxBins) {
                Report(LineOf(index),
                       Printf("more than %d bin lines; the rest is never read", kMaxBins));
                break;
            }
            CheckBinLine(index, static_cast<int>(index - kFirstBinLine));
        }
        return findings_;
    }

  private:
    // Findings name lines 1-based; line 0 is the whole file.
    void Report(int line, std::string message) { findings_.push_back({line, std::move(message)}); }
    static int LineOf(size_t index) { return static_cast<int>(index) + 1; }

    bool CheckCounts() {
        if (lines_.size() <= kCountsLine) {
            Report(0, "the column counts line is missing");
            return false;
        }
        std::string_view rest;
        // Counts that were read stay in table_ even when negative or too large; ColumnTotal and
        // the chip ranges clamp them.
        if (ScanColumnCounts(lines_[kCountsLine], table_.columnCounts, rest) < 3) {
            Report(LineOf(kCountsLine),
                   "expected a label and three column counts separated by commas");
            return false;
        }
        if (!TrimBlanks(rest).empty()) {
            Report(LineOf(kCountsLine), "text after the three column counts");
        }
        // Added up as long long so three large counts cannot overflow. For example 60, 60 and 60
        // add up to 180 and are reported; the chips then get 60, 42 and 0 columns.
        long long sum = 0;
        for (int chip = 0; chip < 3; ++chip) {
            const int count = table_.columnCounts[static_cast<size_t>(chip)];
            if (count < 0)
                Report(LineOf(kCountsLine), Printf("chip %d has %d columns", chip + 1, count));
            sum += count;
        }
        if (sum > kMaxBinColumns) {
            Report(LineOf(kCountsLine),
                   Printf("the column counts add up to %lld, more than %d", sum, kMaxBinColumns));
        }
        return true;
    }

    bool CheckNames() {
        if (lines_.size() <= kNamesLine) {
            Report(0, "the column name line is missing");
            return false;
        }
        const std::vector<std::string_view> names = NameFields(lines_[kNamesLine]);
        const int total = table_.ColumnTotal();
        // A mismatch is reported, and the names that are present are still checked.
        if (static_cast<int>(names.size()) != total) {
            Report(LineOf(kNamesLine),
                   Printf("%zu column names for %d columns", names.size(), total));
        }
        for (int chip = 0; chip < 3; ++chip) {
            const int first = table_.FirstColumnOfChip(chip);
            const int end = first + table_.ColumnsOfChip(chip);
            // Each chip's range is capped at the names present, so a short line checks only what
            // it has.
            for (int column = first; column < end && column < static_cast<int>(names.size());
                 ++column) {
                CheckName(names[static_cast<size_t>(column)], column, chip);
            }
            CheckGroups(names, first, std::min(end, static_cast<int>(names.size())), chip);
        }
        return true;
    }

    void CheckName(std::string_view name, int column, int chip) {
        // The reader starts each name at the next "C", so a name without a leading C would be read
        // differently. The form check is skipped for it.
        if (!name.starts_with('C')) {
            Report(LineOf(kNamesLine),
                   Printf("column %d: name \"%.*s\" does not start with C", column + 1,
                          static_cast<int>(name.size()), name.data()));
            return;
        }
        // The reader cuts names to this many bytes.
        if (name.size() > kMaxColumnNameLength) {
            Report(LineOf(kNamesLine), Printf("column %d: name longer than %zu characters is cut",
                                              column + 1, kMaxColumnNameLength));
        }
        const int named_chip = ChipOfWellFormedName(name);
        if (named_chip == 0) {
            Report(LineOf(kNamesLine),
                   Printf("column %d: name \"%.*s\" is not of the form C<chip>-<item>", column + 1,
                          static_cast<int>(name.size()), name.data()));
        } else if (named_chip != chip + 1) {
            Report(LineOf(kNamesLine),
                   Printf("column %d: named for chip %d but counted with chip %d", column + 1,
                          named_chip, chip + 1));
        }
    }

    // A group is as wide as its name says and all its columns carry that name.
    void CheckGroups(const std::vector<std::string_view>& names, int first, int end, int chip) {
        // Counts the run of identical names, up to the group's width and the end of the chip, and
        // moves on by the run length. Ten identical names of width 8 give one group of 8, then a
        // group of 2 that is reported.
        int column = first;
        while (column < end) {
            const std::string_view name = names[static_cast<size_t>(column)];
            const int width = GroupWidthOfColumnName(name);
            int same = 1;
            while (same < width && column + same < end &&
                   names[static_cast<size_t>(column + same)] == name) {
                ++same;
            }
            if (same < width) {
                Report(LineOf(kNamesLine),
                       Printf("column %d: chip %d's group \"%.*s\" has %d columns, expected %d",
                              column + 1, chip + 1, static_cast<int>(name.size()), name.data(),
                              same, width));
            }
            column += same;
        }
    }

    void CheckBinLine(size_t index, int bin) {
        const BinLineParts parts = SplitBinLine(lines_[index]);
        // Without a comma the whole line is the number, so nothing else on it can be checked.
        if (!parts.hasComma) {
            Report(LineOf(index), "a bin line without a comma");
            return;
        }
        const std::string_view number = TrimBlanks(parts.number);
        const std::optional<int> value = ParseInt(number);
        // The number must read back as exactly its own text. "07" is reported whatever ParseInt
        // makes of it, because 7 prints as "7".
        if (!value || std::to_string(*value) != number) {
            Report(LineOf(index), Printf("the bin number \"%.*s\" is not a number",
                                         static_cast<int>(number.size()), number.data()));
        } else if (*value < 0) {
            Report(LineOf(index), Printf("the bin number %d is below 0", *value));
        } else if (*value != bin) {
            Report(LineOf(index),
                   Printf("the bin number %d is out of order, expected %d", *value, bin));
        }
        // Too many or too few cells is reported once, and every field present is still checked.
        const int total = table_.ColumnTotal();
        const int fields = static_cast<int>(parts.fields.size());
        if (fields > total) {
            Report(LineOf(index), Printf("%d cells, more than the %d columns", fields, total));
        } else if (fields < total) {
            Report(LineOf(index), Printf("%d cells, fewer than the %d columns", fields, total));
        }
        for (int column = 0; column < fields; ++column) {
            const std::string_view cell = TrimBlanks(parts.fields[static_cast<size_t>(column)]);
            // Empty and "NULL" are allowed, as NumberOfCell reads both as an empty cell.
            if (!cell.empty() && cell != "NULL" && !IsCellNumber(cell)) {
                Report(LineOf(index), Printf("column %d: \"%.*s\" is not a number", column + 1,
                                             static_cast<int>(cell.size()), cell.data()));
            }
        }
    }

    const std::vector<std::string>& lines_;
    BinTable table_;  // carries the counts, for the column ranges of the chips
    std::vector<FormatFinding> findings_;
};

}  // namespace

std::vector<FormatFinding> CheckBinFile(const std::vector<std::string>& lines) {
    return BinFileChecker(lines).Run();
}

}  // namespace led
