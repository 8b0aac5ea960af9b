#pragma once

#include <filesystem>
#include <string_view>

namespace led {

enum class SaveMode {
    CreateOrReplace,
    TargetMustExist,  // some station files are only ever rewritten, never created
};

// Writes the bytes to a temporary file beside the target, flushes it to disk and renames it
// over the target, so that a crash never leaves a torn file. Returns 0 or the errno of the
// failing step (ENOENT when the target must exist and does not).
int AtomicSave(const std::filesystem::path& target, std::string_view bytes,
               SaveMode mode = SaveMode::CreateOrReplace);

}  // namespace led
