#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace led {

// How the lines of a bin file are taken apart; shared by the reader and the checker.

inline constexpr size_t kCountsLine = 1;
inline constexpr size_t kNamesLine = 2;
inline constexpr size_t kFirstBinLine = 4;
inline constexpr size_t kMaxColumnNameLength = 19;

bool HasBinFileMagic(std::string_view first_line);

// "%[^,],%d,%d,%d": a label up to the first comma, then the counts. Sets the counts it reads,
// in order, and returns how many it read; the rest of the line is left in `rest`.
int ScanColumnCounts(std::string_view line, std::array<int, 3>& counts, std::string_view& rest);

// The names of the name line: after the first two words, each name starts at the next "C" and
// runs to the next comma, cut to kMaxColumnNameLength bytes. At most max_names.
std::vector<std::string> ScanColumnNames(std::string_view line, int max_names);

std::string_view TrimBlanks(std::string_view text);

// A bin line: the number before the first comma, the code up to the second comma, and the
// fields after it (the empty piece after a closing comma dropped).
struct BinLineParts {
    bool hasComma = false;
    std::string_view number;
    std::string_view code;
    std::vector<std::string_view> fields;
};
BinLineParts SplitBinLine(std::string_view line);

}  // namespace led
