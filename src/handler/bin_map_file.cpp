/*
 * Reads and writes the box-to-bin map as GBK text. Reading lays the bins it can parse over the
 * caller's array. Writing renders every box and replaces the file atomically, and the file must
 * already exist.
 */
#include "handler/bin_map_file.h"

#include <optional>
#include <string_view>
#include <vector>

#include "common/atomic_save.h"
#include "common/field_readers.h"
#include "common/printf.h"
#include "common/text_file.h"

namespace led {
namespace {

constexpr int kHeadingLines = 2;

// "%*[^,],%d": at least one character before the first comma, then the number after it.
std::optional<int> BinOfLine(std::string_view line) {
    const size_t comma = line.find(',');
    if (comma == 0 || comma == std::string_view::npos)
        return std::nullopt;
    // A number that does not parse gives nullopt, and that box keeps its bin.
    return ParseInt(line.substr(comma + 1));
}

}  // namespace

bool ReadBinMapFile(const std::filesystem::path& path, BoxBins& bins) {
    const std::optional<std::vector<std::string>> lines = ReadGbkLines(path);
    if (!lines)
        return false;
    for (int box = 0; box < kHandlerBoxes; ++box) {
        const size_t at = static_cast<size_t>(kHeadingLines + box);
        if (at >= lines->size())
            break;
        const std::optional<int> bin = BinOfLine((*lines)[at]);
        // kNoBin, 80, is taken too: the box then collects nothing.
        if (bin && *bin >= 0 && *bin <= kNoBin)
            bins[box] = *bin;
    }
    return true;
}

std::string BinMapFileBytes(const BoxBins& bins) {
    GbkTextBuilder text;
    text.Line("BinMapFile:,");
    text.Line("Boxnum,      Bin,");
    for (int box = 0; box < kHandlerBoxes; ++box)
        text.Line(Printf("%d, %d,", box, bins[box]));
    return text.Bytes();
}

bool SaveBinMapFile(const std::filesystem::path& path, const BoxBins& bins) {
    // Only a zero result from AtomicSave counts as saved.
    return AtomicSave(path, BinMapFileBytes(bins), SaveMode::TargetMustExist) == 0;
}

}  // namespace led
