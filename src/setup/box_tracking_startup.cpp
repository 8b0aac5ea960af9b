#include "setup/box_tracking_startup.h"

#include "common/notifier.h"
#include "common/text_file.h"
#include "engine/station.h"

namespace led {
namespace {

// The label layout is read when labels are printed; start-up only finds the file.
void FindPrintSettings(Station& station) {
    if (!ReadGbkLines(station.SystemFile("PrintSet.print")))
        station.Notify().Inform("打印设置文件打开失败!");
}

}  // namespace

StartupOptions WithBoxTracking(const Station& station, StartupOptions options) {
    options.boxTracking = station.BoxTracking();
    if (!options.boxTracking)
        return options;
    options.loadBoxMap = [](Station& s) { s.Boxes().LoadBinMap(); };
    options.fillClawTrack = [](Station& s) { s.Boxes().EmptyCarrier(); };
    options.loadPrintSettings = FindPrintSettings;
    return options;
}

}  // namespace led
