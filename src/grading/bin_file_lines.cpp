/*
 * Takes apart the bin file's lines with a FieldCursor: the first word, the counts, the names, and
 * each bin line's number, code and fields. Both the reader and the checker use these, so they
 * split lines the same way.
 */
#include "grading/bin_file_lines.h"

#include "common/field_readers.h"

namespace led {
namespace {

// Cuts at most `limit` bytes without splitting a UTF-8 character.
std::string_view CutUtf8(std::string_view text, size_t limit) {
    if (text.size() <= limit)
        return text;
    size_t end = limit;
    // Steps back over continuation bytes (10xxxxxx) so the cut lands on a lead byte. With limit 19
    // and a three-byte character starting at byte 18, the result is 18 bytes. text[limit] exists
    // because the text is longer than limit.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

}  // namespace

bool HasBinFileMagic(std::string_view first_line) {
    return FieldCursor(first_line).Word() == "QK01";
}

int ScanColumnCounts(std::string_view line, std::array<int, 3>& counts, std::string_view& rest) {
    FieldCursor cursor(line);
    int read = 0;
    // A non-empty label followed by a comma is needed; otherwise no count is read.
    if (!cursor.Until(',').empty() && cursor.SkipPast(',')) {
        for (int& count : counts) {
            // From the second count on, a count is read only when the cursor stands at a comma.
            if (read > 0 && !cursor.Rest().starts_with(','))
                break;
            if (read > 0)
                cursor.SkipPast(',');
            const std::optional<int> value = cursor.Int();
            if (!value)
                break;
            count = *value;
            ++read;
        }
    }
    rest = cursor.Rest();
    return read;
}

std::vector<std::string> ScanColumnNames(std::string_view line, int max_names) {
    std::vector<std::string> names;
    FieldCursor cursor(line);
    cursor.Word();
    cursor.Word();
    while (static_cast<int>(names.size()) < max_names && cursor.SkipTo("C")) {
        names.emplace_back(CutUtf8(cursor.Until(','), kMaxColumnNameLength));
    }
    return names;
}

std::string_view TrimBlanks(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return {};
    // A text of only blanks and tabs becomes empty.
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

BinLineParts SplitBinLine(std::string_view line) {
    BinLineParts parts;
    FieldCursor cursor(line);
    parts.number = cursor.Until(',');
    parts.hasComma = cursor.SkipPast(',');
    if (!parts.hasComma)
        return parts;
    parts.code = cursor.Until(',');
    if (!cursor.SkipPast(','))
        return parts;
    while (true) {
        parts.fields.push_back(cursor.Until(','));
        if (!cursor.SkipPast(','))
            break;
    }
    // At least one field was pushed, so back() exists; only one empty trailing piece is dropped.
    if (parts.fields.back().empty())
        parts.fields.pop_back();
    return parts;
}

}  // namespace led
