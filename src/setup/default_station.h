#pragma once

#include <filesystem>
#include <string>

#include "engine/recipe.h"
#include "setup/system_settings.h"

namespace led {

// The files of a new station folder, chosen to suit the virtual fixture so that a new user
// can test at once.
SystemSettings DefaultSystemSettings();
SpectrometerSettings DefaultSpectrometerSettings();
// A single-chip phosphor-white LED, graded by VF and by chromaticity around 5000 K, with a
// bin table of machine_type bins.
Recipe DefaultRecipe(int machine_type);

// Creates dir/System/ with System.sys, SpectrumSet.sys, Def.Sta, Bin.binmap (every box free)
// and PrintSet.print (its heading line only). Unless overwrite is set, refuses when any of these
// files already exists, and then writes nothing. False with the reason in error when it refused
// or failed.
bool CreateStationFolder(const std::filesystem::path& dir, std::string& error,
                         bool overwrite = false);

}  // namespace led
