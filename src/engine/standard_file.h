#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "common/format_check.h"
#include "engine/recipe.h"

namespace led {

// Reads a standard file (.Sta) given as UTF-8 lines into the recipe. Returns false and changes
// nothing when the first word is not "QK00". A field whose line does not hold a usable value
// stays as it was; signs are kept, so every number reads back as it was written. At most
// machine_type bin lines are read (the bin table is sized to it), and reading stops at the
// end of the file, keeping the bins already read.
bool ReadStandardFile(const std::vector<std::string>& lines, int machine_type, Recipe& recipe);

// The file's bytes (GBK, CR LF). The chips' flags and reverse counts come from their items;
// an integration time below 1 ms is written as 1.0.
std::string WriteStandardFile(const Recipe& recipe, const std::tm& save_time);

// What in the lines does not follow the file's layout or holds a value the station cannot use.
std::vector<FormatFinding> CheckStandardFile(const std::vector<std::string>& lines,
                                             int machine_type);

}  // namespace led
