#pragma once

#include <string>
#include <string_view>

namespace led {

// The station's files are in the GBK code page; in memory all text is UTF-8.
// Bytes that do not convert become '?', so a damaged file still reads.
std::string GbkToUtf8(std::string_view gbk);
std::string Utf8ToGbk(std::string_view utf8);

}  // namespace led
