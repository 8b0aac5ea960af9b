/*
 * Opens a station file for show and check. It parses FILE and --machine-type, reads the file's
 * lines, tells the kind from the first line and settles the bin count to read it with. The count
 * comes from the option, else from a System.sys found beside the file or one folder up, else from
 * counting the bin lines after the file's head. Each failure prints a reason to stderr and leaves
 * exit_code at 2.
 */
#include "app/station_file_kind.h"

#include <algorithm>
#include <cstdio>

#include "common/field_readers.h"
#include "common/text_file.h"
#include "grading/bin_table.h"
#include "setup/settings_files.h"

namespace led::app {
namespace {

// Lines before the first bin line: header to MIN/MAX line in a bin file; in a recipe, the
// Classification line and the two name lines.
constexpr size_t kBinFileHeadLines = 4;
// Counted from the Classification line itself, so the first bin line sits at that line's index
// plus 3.
constexpr size_t kRecipeBinTableHeadLines = 3;

// Tries the file's folder first, then its parent. An unreadable System.sys or a MachineType of 0
// falls through to the next place, and then to nullopt.
std::optional<int> MachineTypeOfStation(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    for (const std::filesystem::path& base : {folder, folder.parent_path()}) {
        const std::optional<std::vector<std::string>> lines =
            ReadGbkLines(base / "System" / "System.sys");
        if (!lines) {
            continue;
        }
        SystemSettings settings;  // MachineType 0 until a usable one is read
        ReadSystemSettings(*lines, settings);
        if (settings.MachineType > 0) {
            return settings.MachineType;
        }
    }
    return std::nullopt;
}

// Example: a 10-line bin file gives first = 4 and 6 bins. A 20-line recipe with Classification at
// index 5 gives first = 8 and 12 bins. Settings files and recipes with no Classification line keep
// first = size, so they count 0 lines and get kMaxBins.
int BinLinesPresent(const std::vector<std::string>& lines, StationFileKind kind) {
    size_t first = lines.size();
    if (kind == StationFileKind::BinFile) {
        first = kBinFileHeadLines;
    }
    if (kind == StationFileKind::Recipe) {
        const auto classification = std::find_if(lines.begin(), lines.end(), [](const auto& line) {
            return line.starts_with("Classification:");
        });
        if (classification != lines.end()) {
            first = static_cast<size_t>(classification - lines.begin()) + kRecipeBinTableHeadLines;
        }
    }
    // Without bin lines there is nothing to measure the file's bins against: the most a
    // machine has.
    const size_t present = lines.size() > first ? lines.size() - first : 0;
    // Clamped to kMaxBins, so a long file never asks for more bins than a machine has.
    return present == 0 ? kMaxBins : static_cast<int>(std::min<size_t>(present, kMaxBins));
}

}  // namespace

std::optional<StationFileKind> RecogniseStationFile(const std::vector<std::string>& lines) {
    if (lines.empty()) {
        return std::nullopt;
    }
    const std::string_view first = lines.front();
    // Recipes and bin files are told apart by their first word, and settings files by the key
    // their first line starts with.
    const std::string_view magic = FieldCursor(first).Word();
    if (magic == "QK00") {
        return StationFileKind::Recipe;
    }
    if (magic == "QK01") {
        return StationFileKind::BinFile;
    }
    if (first.starts_with("MachineType:")) {
        return StationFileKind::SystemSettings;
    }
    if (first.starts_with("Pixels:")) {
        return StationFileKind::SpectrometerSettings;
    }
    return std::nullopt;
}

std::string_view StationFileKindName(StationFileKind kind) {
    switch (kind) {
        case StationFileKind::Recipe:
            return "standard file (recipe)";
        case StationFileKind::BinFile:
            return "bin file";
        case StationFileKind::SystemSettings:
            return "system settings (System.sys)";
        case StationFileKind::SpectrometerSettings:
            return "spectrometer settings (SpectrumSet.sys)";
    }
    // Reached only with a value outside the four enumerators.
    return "";
}

std::optional<StationFile> OpenStationFile(std::string_view verb,
                                           const std::vector<std::string>& args, int& exit_code) {
    // Set to 2 first so every early return reports failure; it becomes 0 only once the file is
    // opened.
    exit_code = 2;
    const std::string name(verb);
    std::optional<std::string> path;
    std::optional<int> machine_type;
    // --machine-type with a value consumes both arguments, and the first argument not starting
    // with "--" is the path. A second path, an unknown option or a trailing --machine-type clears
    // the path, so the usage line is printed.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--machine-type" && i + 1 < args.size()) {
            machine_type = ParseInt(args[++i]);
            if (!machine_type || *machine_type < 1 || *machine_type > kMaxBins) {
                std::fprintf(stderr, "ledstation %s: --machine-type takes a bin count 1..%d\n",
                             name.c_str(), kMaxBins);
                return std::nullopt;
            }
        } else if (!path && !args[i].starts_with("--")) {
            path = args[i];
        } else {
            path.reset();
            break;
        }
    }
    if (!path) {
        std::fprintf(stderr, "usage: ledstation %s FILE [--machine-type N]\n", name.c_str());
        return std::nullopt;
    }
    // Kind and machineType are set once the file is recognised below.
    StationFile file{*path, {}, StationFileKind::Recipe, 0};
    std::error_code error;
    std::optional<std::vector<std::string>> lines;
    // The error_code overload does not throw. A directory is never read, so lines stays empty and
    // it is reported as unreadable.
    if (!std::filesystem::is_directory(file.path, error)) {
        lines = ReadGbkLines(file.path);
    }
    if (!lines) {
        std::fprintf(stderr, "ledstation %s: cannot read %s\n", name.c_str(), path->c_str());
        return std::nullopt;
    }
    file.lines = std::move(*lines);
    const std::optional<StationFileKind> kind = RecogniseStationFile(file.lines);
    if (!kind) {
        std::fprintf(stderr,
                     "ledstation %s: %s is not a standard file (QK00), bin file (QK01), "
                     "System.sys or SpectrumSet.sys\n",
                     name.c_str(), path->c_str());
        return std::nullopt;
    }
    file.kind = *kind;
    // value_or's argument is computed even when System.sys gives a type; only one value is kept.
    file.machineType =
        machine_type
            ? *machine_type
            : MachineTypeOfStation(file.path).value_or(BinLinesPresent(file.lines, file.kind));
    exit_code = 0;
    return file;
}

}  // namespace led::app
