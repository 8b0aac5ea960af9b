/*
 * Implements show. It opens a station file the same way check does, reads it into a fresh object
 * with the reader for its kind, and prints a description. Recipe and bin file descriptions start
 * with the save time taken from the file's first line. The two settings files are described on
 * their own, and an opened file always gives exit code 0.
 */
#include <cstdio>

#include "app/describe.h"
#include "app/station_file_kind.h"
#include "app/verbs.h"
#include "common/field_readers.h"
#include "engine/standard_file.h"
#include "grading/bin_file.h"
#include "setup/settings_files.h"

namespace led::app {
namespace {

// What follows the magic word on the first line: the save time.
std::string SaveTimeOf(const std::vector<std::string>& lines) {
    FieldCursor cursor(lines.front());
    cursor.Word();
    return std::string(TrimBlanks(cursor.Rest()));
}

std::string Describe(const StationFile& file) {
    switch (file.kind) {
        case StationFileKind::Recipe: {
            Recipe recipe;
            ReadStandardFile(file.lines, file.machineType, recipe);
            return "Standard file (recipe), saved " + SaveTimeOf(file.lines) + "\n\n" +
                   DescribeRecipe(recipe);
        }
        case StationFileKind::BinFile: {
            BinTable table;
            // The table is sized to machineType bins before the file is read into it.
            table.ResizeBins(file.machineType);
            ReadBinFile(file.lines, table);
            return "Bin file, saved " + SaveTimeOf(file.lines) + "\n\n" + DescribeBinTable(table);
        }
        case StationFileKind::SystemSettings: {
            SystemSettings settings;
            ReadSystemSettings(file.lines, settings);
            return DescribeSystemSettings(settings);
        }
        case StationFileKind::SpectrometerSettings: {
            SpectrometerSettings settings;
            ReadSpectrometerSettings(file.lines, settings);
            return DescribeSpectrometerSettings(settings);
        }
    }
    // Reached only for a kind outside the enumerators, which prints nothing.
    return "";
}

}  // namespace

int RunShow(const std::vector<std::string>& args) {
    int exit_code = 0;
    const std::optional<StationFile> file = OpenStationFile("show", args, exit_code);
    if (!file) {
        return exit_code;
    }
    std::fputs(Describe(*file).c_str(), stdout);
    return 0;
}

}  // namespace led::app
