/*
 * Takes the station options that run and the window share, and turns them into the engine's
 * StationOptions.
 */
#include "app/station_options.h"

#include <cstdio>

namespace led::app {

bool TakeStationArgument(const std::vector<std::string>& args, size_t& i,
                         StationArguments& station) {
    if (args[i] == "--box-tracking") {
        station.boxTracking = true;
        return true;
    }
    // Without a following argument this returns false, so the caller reports "--handler-port"
    // through ReportUnusableArgument as a missing value.
    if (args[i] == "--handler-port" && i + 1 < args.size()) {
        station.handlerPort = args[++i];
        return true;
    }
    return false;
}

void ReportUnusableArgument(const char* verb, const std::string& arg) {
    // A "--" argument could be an unknown option or one missing its value, so both are named.
    std::fprintf(stderr, "ledstation %s: %s '%s'\n", verb,
                 arg.starts_with("--") ? "missing value or unknown option" : "unexpected",
                 arg.c_str());
}

StationOptions MakeStationOptions(const StationArguments& station, const Instruments& instruments) {
    StationOptions options;
    options.boxTracking = station.boxTracking;
    // A port given on the command line wins. Else the handler's serial path is used when it is
    // non-empty. Else handlerPort keeps the value StationOptions starts with.
    if (station.handlerPort) {
        options.handlerPort = *station.handlerPort;
    } else if (instruments.handler && !instruments.handler->SerialDevicePath().empty()) {
        options.handlerPort = instruments.handler->SerialDevicePath();
    }
    return options;
}

}  // namespace led::app
