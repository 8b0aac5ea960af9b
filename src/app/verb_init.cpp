/*
 * Implements init. It takes one directory and an optional --force, and without --force it refuses
 * when DIR/System already holds Calibration.Spm or CalDark.Dat. It then creates the station folder
 * and writes the fixture calibration from the default spectrometer settings and a default recipe.
 * Usage errors exit with 2, failures with 1, and success prints the created files and exits with
 * 0.
 */
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/fixture_calibration.h"
#include "app/verbs.h"
#include "setup/default_station.h"

namespace led::app {

int RunInit(const std::vector<std::string>& args) {
    std::string dir;
    bool force = false;
    // Accepts a single directory and any number of --force. A second directory or any other "--"
    // option clears dir and stops, so the usage message follows. For example, "a b" prints usage,
    // while "--force a" gives dir a with force.
    for (const std::string& arg : args) {
        if (arg == "--force") {
            force = true;
        } else if (dir.empty() && !arg.starts_with("--")) {
            dir = arg;
        } else {
            dir.clear();
            break;
        }
    }
    if (dir.empty()) {
        std::fprintf(stderr, "usage: ledstation init DIR [--force]\n");
        return 2;
    }
    std::string error;
    if (!force) {
        // Both names are checked, and the message names the last one found. An error reported by
        // exists is left in code and counts as not existing.
        for (const char* name : {"Calibration.Spm", "CalDark.Dat"}) {
            const std::filesystem::path path = std::filesystem::path(dir) / "System" / name;
            std::error_code code;
            if (std::filesystem::exists(path, code))
                error = path.string() + " already exists";
        }
    }
    // When a file already exists, CreateStationFolder is never called. The hint about --force is
    // added only when --force was not given.
    if (!error.empty() || !CreateStationFolder(dir, error, force)) {
        std::fprintf(stderr, "ledstation init: %s%s\n", error.c_str(),
                     force ? "" : " (--force overwrites the station's files)");
        return 1;
    }
    // The default recipe is built for the machine type of the default system settings.
    if (!WriteFixtureCalibration(dir, DefaultSpectrometerSettings(),
                                 DefaultRecipe(DefaultSystemSettings().MachineType), error)) {
        std::fprintf(stderr, "ledstation init: %s\n", error.c_str());
        return 1;
    }
    std::printf(
        "created %s/System with System.sys, SpectrumSet.sys, Calibration.Spm, CalDark.Dat, "
        "Def.Sta, Bin.binmap and PrintSet.print\n",
        dir.c_str());
    return 0;
}

}  // namespace led::app
