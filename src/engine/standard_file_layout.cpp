/*
 * Splits and parses the text lines of the standard file into fields and numbers. Several functions
 * return string_views into the caller's line, so that line must outlive the result. SplitAtCommas
 * is the base for the item, wafer and classification lines. LeadingNumberText pulls number text
 * out of quadrangle and bin words. Bad or missing input gives nullopt, empty views or empty
 * vectors rather than errors.
 */
#include "engine/standard_file_layout.h"

#include "common/field_readers.h"
#include "common/format_check.h"

namespace led::standard_file {
namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

// Always returns at least one field, because the last piece is pushed before the npos check:
// "a,,b" gives "a", "", "b"; "a," gives "a", ""; and "" gives one empty field. Blanks around
// fields are kept.
std::vector<std::string_view> SplitAtCommas(std::string_view line) {
    std::vector<std::string_view> fields;
    while (true) {
        const size_t comma = line.find(',');
        fields.push_back(line.substr(0, comma));
        if (comma == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(comma + 1);
    }
}

// Everything before the first letter is the number part. A comma that ends that part's first word
// is dropped, so "3, VF1, 10" gives number "3" and name "VF1".
std::optional<ItemLine> SplitItemLine(std::string_view line) {
    size_t start = 0;
    while (start < line.size() && !IsLetter(line[start])) {
        ++start;
    }
    if (start == line.size()) {
        return std::nullopt;
    }
    ItemLine item;
    item.number = FieldCursor(line.substr(0, start)).Word();
    if (!item.number.empty() && item.number.back() == ',') {
        item.number.remove_suffix(1);
    }
    const std::string_view rest = line.substr(start);
    const size_t comma = rest.find(',');
    // The name runs to the first comma after it, or to the line's end; with no comma, fields stays
    // empty.
    item.name = TrimBlanks(rest.substr(0, comma));
    if (comma != std::string_view::npos) {
        item.fields = SplitAtCommas(rest.substr(comma + 1));
    }
    return item;
}

// Each label matches its first occurrence anywhere in the line. A missing label leaves its slot as
// an empty view, and the order of the labels in the line does not matter.
std::array<std::string_view, 8> QuadrangleNumberTexts(std::string_view line) {
    std::array<std::string_view, 8> texts{};
    for (size_t i = 0; i < kQuadrangleLabels.size(); ++i) {
        const size_t label = line.find(kQuadrangleLabels[i]);
        if (label == std::string_view::npos) {
            continue;
        }
        std::string_view after = line.substr(label + kQuadrangleLabels[i].size());
        texts[i] = LeadingNumberText(FieldCursor(after).Word());
    }
    return texts;
}

WaferLine SplitWaferLine(std::string_view line) {
    std::vector<std::string_view> fields = SplitAtCommas(line);
    // front() always exists because SplitAtCommas never returns an empty vector. A line with no
    // comma gives only a head and no fields.
    WaferLine wafer{fields.front(), {}};
    wafer.fields.assign(fields.begin() + 1, fields.end());
    return wafer;
}

std::optional<std::array<int, 3>> ParseClassification(std::string_view line) {
    const std::vector<std::string_view> fields = SplitAtCommas(line);
    // Field 0 is the key, and fields 1 to 3 must all parse as ints, or the result is nullopt. Any
    // fields after these are ignored.
    if (fields.size() < 4) {
        return std::nullopt;
    }
    std::array<int, 3> counts{};
    for (size_t i = 0; i < counts.size(); ++i) {
        const std::optional<int> count = ParseInt(fields[i + 1]);
        if (!count) {
            return std::nullopt;
        }
        counts[i] = *count;
    }
    return counts;
}

std::vector<std::string> ParseColumnNames(std::string_view line, int max_names) {
    std::vector<std::string> names;
    FieldCursor cursor(line);
    // The first two commas close the two labels; a line with fewer than two commas yields no
    // names.
    if (!cursor.SkipPast(',') || !cursor.SkipPast(',')) {
        return names;
    }
    while (static_cast<int>(names.size()) < max_names && cursor.SkipTo("C")) {
        names.emplace_back(TrimBlanks(cursor.Until(',')));
    }
    return names;
}

// The second word is cut at its first comma to give the code, so "5 B1,xx" gives code "B1". Cells
// stop at the first empty word or at max_cells. A word with no digit, such as "-", gives an empty
// cell, while "12.5mA" gives "12.5".
BinLine ParseBinLine(std::string_view line, int max_cells) {
    BinLine bin;
    FieldCursor cursor(line);
    bin.numberWord = cursor.Word();
    const std::string_view code_word = cursor.Word();
    if (!code_word.empty()) {
        bin.code = std::string(code_word.substr(0, code_word.find(',')));
    }
    while (static_cast<int>(bin.cells.size()) < max_cells) {
        const std::string_view word = cursor.Word();
        if (word.empty()) {
            break;
        }
        const std::string_view number = LeadingNumberText(word);
        bin.cellWords.push_back(word);
        bin.cells.emplace_back(number.find_first_of("0123456789") == std::string_view::npos
                                   ? std::string_view()
                                   : number);
    }
    return bin;
}

std::string_view LeadingNumberText(std::string_view word) {
    // A minus sign counts only as the first character: "-3.2V" gives "-3.2", and "V3" gives "".
    size_t end = !word.empty() && word.front() == '-' ? 1 : 0;
    while (end < word.size() && kDigitsAndPoint.find(word[end]) != std::string_view::npos) {
        ++end;
    }
    return word.substr(0, end);
}

std::optional<double> SignedNumber(std::string_view text) {
    const std::string_view run = TakeRun(text, kDigitsPointMinus);
    // A run of only signs or points, such as "-." is rejected here rather than handed to the
    // conversion.
    if (run.find_first_of("0123456789") == std::string_view::npos) {
        return std::nullopt;
    }
    return RunToDouble(run);
}

}  // namespace led::standard_file
