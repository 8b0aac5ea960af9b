#pragma once

#include <string>

namespace led {

// printf into a std::string: the station's file and display formats are printf formats.
std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace led
