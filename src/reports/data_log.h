#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "engine/result_book.h"

namespace led {

// What the operator sees when the log cannot be written.
inline constexpr const char* kDataLogSaveFailed = "测试数据保存失败!";

// The test data log of everything the result book holds: date, counters, statistics, bin
// statistics and one line per stored result row, oldest first. GBK bytes, CR LF line ends,
// every text exactly as the result display shows it. `now` is the local time of writing.
std::string DataLogBytes(const ResultBook& book, const std::tm& now);

// Writes the log atomically (a temporary file renamed over the target), so a failed save
// leaves any earlier file whole. Returns 0, or the errno of the failing step; the caller then
// shows kDataLogSaveFailed.
int SaveDataLog(const std::filesystem::path& path, const ResultBook& book, const std::tm& now);

}  // namespace led
