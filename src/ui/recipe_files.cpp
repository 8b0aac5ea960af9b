/*
 * Loads, saves and copies station files; every write goes through AtomicSave.
 */
#include "ui/recipe_files.h"

#include <optional>

#include "common/atomic_save.h"
#include "common/save_time.h"
#include "common/text_file.h"
#include "engine/standard_file.h"

namespace led {

RecipeLoad LoadRecipeFile(const std::filesystem::path& path, int machineType, Recipe& recipe) {
    const std::optional<std::vector<std::string>> lines = ReadGbkLines(path);
    if (!lines)
        return RecipeLoad::CannotOpen;
    // Parsing into a separate recipe leaves the caller's recipe untouched when the file is of the
    // wrong type.
    Recipe loaded;
    if (!ReadStandardFile(*lines, machineType, loaded))
        return RecipeLoad::WrongType;
    recipe = std::move(loaded);
    return RecipeLoad::Loaded;
}

int SaveRecipeFile(const std::filesystem::path& path, const Recipe& recipe) {
    return AtomicSave(path, WriteStandardFile(recipe, LocalTimeNow()));
}

bool CopyStationFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    const std::optional<std::string> bytes = ReadFileBytes(from);
    // The target is written only when the source was read, and a nonzero AtomicSave result becomes
    // false.
    return bytes && AtomicSave(to, *bytes) == 0;
}

}  // namespace led
