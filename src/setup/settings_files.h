#pragma once

#include <string>
#include <vector>

#include "common/format_check.h"
#include "setup/system_settings.h"

namespace led {

// System.sys and SpectrumSet.sys, read by line position, each value found the way the
// station's scan patterns find it: whole numbers lose a minus sign, Intercept and FirstCoeff
// too, the other decimals keep it. A missing or unreadable line leaves a whole number as it
// was and sets a decimal to 0. A MachineType outside 1..500 is not taken.
void ReadSystemSettings(const std::vector<std::string>& lines, SystemSettings& settings);
void ReadSpectrometerSettings(const std::vector<std::string>& lines,
                              SpectrometerSettings& settings);

// The files' bytes, CR LF line ends.
std::string WriteSystemSettings(const SystemSettings& settings);
std::string WriteSpectrometerSettings(const SpectrometerSettings& settings);

// Lines out of place, values that are not numbers, and values that read otherwise than they
// stand (a dropped minus sign) or are not taken.
std::vector<FormatFinding> CheckSystemSettings(const std::vector<std::string>& lines);
std::vector<FormatFinding> CheckSpectrometerSettings(const std::vector<std::string>& lines);

}  // namespace led
