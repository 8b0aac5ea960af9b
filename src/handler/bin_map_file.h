#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "handler/carrier_geometry.h"

namespace led {

// Bin.binmap: the bin each handler box collects, one "box, bin," line per box after two
// heading lines. Box counts are not kept here: they come from the handler.
using BoxBins = std::array<int, kHandlerBoxes>;

// Reads the file over `bins`: a box whose line is missing or holds no bin in 0..80 keeps its
// bin. False when the file cannot be read.
bool ReadBinMapFile(const std::filesystem::path& path, BoxBins& bins);

// The 82 lines of the file, GBK with CR LF.
std::string BinMapFileBytes(const BoxBins& bins);

// Rewrites the file atomically. It is only ever rewritten: a missing file is not created and
// the save fails.
bool SaveBinMapFile(const std::filesystem::path& path, const BoxBins& bins);

}  // namespace led
