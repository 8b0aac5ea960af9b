#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/station.h"

namespace led::app {

// The options of the station that `run` and the window both take: --box-tracking and
// --handler-port PATH.
struct StationArguments {
    bool boxTracking = false;
    std::optional<std::string> handlerPort;
};

inline constexpr char kStationOptionsUsage[] =
    "  --box-tracking allocates the handler's boxes to bins, follows every LED on its carrier\n"
    "  and keeps System/Bin.binmap; --handler-port PATH is the handler's serial line (default:\n"
    "  the virtual fixture's simulated handler, else /dev/ttyS2).\n";

// When args[i] is one of these options, takes it and its value, leaves i at the last argument
// used and returns true. An option without its value is not taken.
bool TakeStationArgument(const std::vector<std::string>& args, size_t& i,
                         StationArguments& station);

// Tells on stderr that `ledstation <verb>` could not take the argument `arg`.
void ReportUnusableArgument(const char* verb, const std::string& arg);

// The handler port named, else the simulated handler's line when the instruments have one,
// else the machine's own.
StationOptions MakeStationOptions(const StationArguments& station, const Instruments& instruments);

}  // namespace led::app
