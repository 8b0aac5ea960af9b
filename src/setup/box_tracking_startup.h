#pragma once

#include "setup/startup.h"

namespace led {

class Station;

// The start-up steps of box-tracking mode, when the station is in it: the bins of the handler's
// boxes from System/Bin.binmap ("料盒分级对应文件打开失败!" and on with every box free), an empty
// carrier, and System/PrintSet.print ("打印设置文件打开失败!" and on). The other hooks of
// `options` stay as given; without box tracking nothing is added.
StartupOptions WithBoxTracking(const Station& station, StartupOptions options = {});

}  // namespace led
