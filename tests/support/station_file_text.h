#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace led::testing {

// The save time the byte-exact file tests write with: 2024-5-7 9:3.
std::tm FixedSaveTime();

// A station file's bytes (GBK, CR LF) as its reader gets them: UTF-8 lines.
std::vector<std::string> Utf8Lines(std::string_view gbkBytes);

// The index of the first line from `from` on that starts with `start`; a test failure and 0
// when there is none.
size_t LineStarting(const std::vector<std::string>& lines, std::string_view start, size_t from = 0);

}  // namespace led::testing
