#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "common/format_check.h"
#include "grading/bin_table.h"

namespace led {

// The bin file ("QK01"): a bin table as comma-separated text, GBK with CR LF on disk.

// Reads UTF-8 lines into the table: the column counts, the column names (up to the column
// total, at most 102) and one line per bin for bins 0 .. BinCount()-1. Bins past the end of
// the file keep their rows. False, with the table unchanged, when the first word of the first
// line is not "QK01".
bool ReadBinFile(const std::vector<std::string>& lines, BinTable& table);

// The file's bytes: GBK, every line ended by CR LF.
std::string WriteBinFile(const BinTable& table, const std::tm& save_time);

// What in the lines does not follow the bin file's format.
std::vector<FormatFinding> CheckBinFile(const std::vector<std::string>& lines);

}  // namespace led
