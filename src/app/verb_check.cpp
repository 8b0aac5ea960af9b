/*
 * Implements the check verb. It opens the station file named by the arguments and passes it to the
 * format checker for its kind. Each finding is printed as "path:line: message". The exit code is
 * OpenStationFile's code when the file cannot be opened, 1 when there is any finding, and
 * otherwise 0 after a one-line note naming the file kind.
 */
#include <cstdio>

#include "app/station_file_kind.h"
#include "app/verbs.h"
#include "common/printf.h"
#include "engine/standard_file.h"
#include "grading/bin_file.h"
#include "setup/settings_files.h"

namespace led::app {
namespace {

// Chooses the checker by file kind. Only recipes also pass machineType to their checker.
std::vector<FormatFinding> Check(const StationFile& file) {
    switch (file.kind) {
        case StationFileKind::Recipe:
            return CheckStandardFile(file.lines, file.machineType);
        case StationFileKind::BinFile:
            return CheckBinFile(file.lines);
        case StationFileKind::SystemSettings:
            return CheckSystemSettings(file.lines);
        case StationFileKind::SpectrometerSettings:
            return CheckSpectrometerSettings(file.lines);
    }
    // Reached only for a kind value outside the four enumerators, which yields no findings.
    return {};
}

}  // namespace

int RunCheck(const std::vector<std::string>& args) {
    int exit_code = 0;
    const std::optional<StationFile> file = OpenStationFile("check", args, exit_code);
    if (!file) {
        return exit_code;
    }
    const std::string path = file->path.string();
    const std::vector<FormatFinding> findings = Check(*file);
    for (const FormatFinding& finding : findings) {
        std::printf("%s:%d: %s\n", path.c_str(), finding.line, finding.message.c_str());
    }
    // Any finding ends the verb with exit code 1 and skips the "no findings" line.
    if (!findings.empty()) {
        return 1;
    }
    // Only recipes mention bins. For example, a recipe read with machineType 64 gets ", read with
    // 64 bins" appended to its kind name.
    const bool has_bins = file->kind == StationFileKind::Recipe;
    std::printf("%s: no findings (%s%s)\n", path.c_str(),
                std::string(StationFileKindName(file->kind)).c_str(),
                has_bins ? Printf(", read with %d bins", file->machineType).c_str() : "");
    return 0;
}

}  // namespace led::app
