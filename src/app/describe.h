#pragma once

#include <string>

#include "engine/recipe.h"
#include "grading/bin_table.h"
#include "setup/system_settings.h"

namespace led::app {

// The station's files as readable UTF-8 text: every field with its meaning.
std::string DescribeRecipe(const Recipe& recipe);
// The bin table as an aligned table of the bins that hold something.
std::string DescribeBinTable(const BinTable& table);
std::string DescribeSystemSettings(const SystemSettings& settings);
std::string DescribeSpectrometerSettings(const SpectrometerSettings& settings);

}  // namespace led::app
