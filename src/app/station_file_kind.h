#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace led::app {

// The station files that show and check know, told apart by their first line.
enum class StationFileKind { Recipe, BinFile, SystemSettings, SpectrometerSettings };

std::optional<StationFileKind> RecogniseStationFile(const std::vector<std::string>& lines);
std::string_view StationFileKindName(StationFileKind kind);

// A station file opened for show or check.
struct StationFile {
    std::filesystem::path path;
    std::vector<std::string> lines;  // UTF-8
    StationFileKind kind = StationFileKind::Recipe;
    int machineType = 0;  // the bin count to read recipes and bin files with
};

// Takes "FILE [--machine-type N]", reads and recognises the file. The bin count is N, else the
// MachineType of a System/System.sys in the file's folder or its parent, else the number of
// bin lines the file holds (at most 500; 500 when it holds none). On failure prints why to
// stderr and gives the exit code (2) in exit_code.
std::optional<StationFile> OpenStationFile(std::string_view verb,
                                           const std::vector<std::string>& args, int& exit_code);

}  // namespace led::app
