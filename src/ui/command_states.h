#pragma once

#include "ui/main_commands.h"

namespace led {

// Where testing stands, as far as the commands are concerned.
enum class TestPhase {
    Idle,        // after start-up and after "清空测试数据"
    Tested,      // after a single test or a stopped run
    Continuous,  // "连续测试" running
    Retest,      // "重新测试" running
    Automatic,   // "自动测试" running
};

struct StationActivity {
    TestPhase phase = TestPhase::Idle;
    // "停止测试" was given and the worker is finishing the LED in hand: still testing.
    bool stopping = false;
    bool clearing = false;     // the handler's boxes are being cleared
    bool boxTracking = false;  // the handler's box bookkeeping is on

    // A run is active: closing, the files, the settings and the rights wait for its end.
    bool Testing() const;
};

// The side panel's buttons.
enum class PanelButton { SingleTest, ContinuousTest, AutomaticTest, Retest, StopTest, StoreDark };

// Which commands, menus and buttons the operator may use in each state of testing.
bool CommandEnabled(Command command, const StationActivity& activity);
// 文件, 设置 and 权限 grey as a whole while testing; the others never do.
bool MenuEnabled(TopMenu menu, const StationActivity& activity);
bool PanelButtonEnabled(PanelButton button, const StationActivity& activity);
// The toolbar's buttons carry the commands of "打开标准文件", "保存", "另存为", "测试参数设置".
bool ToolEnabled(Command command, const StationActivity& activity);
// "修改权限": usable during a continuous test, not during a retest or an automatic test.
bool RightsButtonEnabled(const StationActivity& activity);

}  // namespace led
