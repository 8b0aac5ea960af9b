#pragma once

#include <filesystem>

#include "engine/recipe.h"

namespace led {

enum class RecipeLoad { Loaded, CannotOpen, WrongType };

// Reads a standard file into a fresh recipe: every field the file does not set has its default,
// nothing is left over from the recipe in use. `recipe` changes only when the file loaded.
RecipeLoad LoadRecipeFile(const std::filesystem::path& path, int machineType, Recipe& recipe);

// Writes the recipe with the save time now; 0 or the errno of the failing step. The file is
// replaced whole or not at all.
int SaveRecipeFile(const std::filesystem::path& path, const Recipe& recipe);

// Copies a station file byte for byte, replacing the target whole or not at all (a copy onto
// itself leaves it as it is); false when the source cannot be read or the target written.
bool CopyStationFile(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace led
