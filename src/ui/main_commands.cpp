/*
 * Holds the main window's one fixed table of menu items and answers two queries over it: the whole
 * table as a read-only span, and the entry of one command found by searching the table. Each entry
 * ties a command to its top menu, the text shown for it and three flags (engineer-only, handler,
 * checkable). The window reads these flags when it builds its menus and when it greys them.
 */
#include "ui/main_commands.h"

#include <array>
#include <stdexcept>

namespace led {
namespace {

using enum TopMenu;

// Order matters here: the window adds actions in this sequence, so within each top menu this is
// the menu order. The trailing arguments fill the MenuItem flags in declaration order, so "false,
// true" sets only the handler flag and "false, false, true" sets only checkable.
constexpr std::array kItems = {
    MenuItem{Command::NewFile, File, "新建标准文件"},
    MenuItem{Command::OpenFile, File, "打开标准文件"},
    MenuItem{Command::Save, File, "保存"},
    MenuItem{Command::SaveAs, File, "另存为"},
    MenuItem{Command::SaveResults, File, "保存测试结果"},
    MenuItem{Command::Exit, File, "退出"},
    // The engineer's items carry four leading blanks, as they always did.
    MenuItem{Command::SystemSettings, Settings, "    系统设置", true},
    MenuItem{Command::SpectrometerSettings, Settings, "    光谱仪参数设置", true},
    MenuItem{Command::LampCalibration, Settings, "    标准灯文件设置", true},
    MenuItem{Command::TestParameters, Settings, "测试参数设置"},
    MenuItem{Command::LabelSettings, Settings, "条码列印设定", false, true},
    MenuItem{Command::TargetPlot, View, "打靶图"},
    MenuItem{Command::SpectrumView, View, "光谱图", false, false, true},
    MenuItem{Command::ChromaticityView, View, "色度图", false, false, true},
    MenuItem{Command::ParameterRows, View, "显示参数设置", false, false, true},
    MenuItem{Command::SingleLineDisplay, View, "单行数据显示", false, false, true},
    MenuItem{Command::ListDisplay, View, "数据列表显示", false, false, true},
    MenuItem{Command::History, View, "查看历史记录"},
    MenuItem{Command::ShowGrading, View, "显示分级"},
    MenuItem{Command::SingleTest, Test, "单步测试"},
    MenuItem{Command::ContinuousTest, Test, "连续测试"},
    MenuItem{Command::AutomaticTest, Test, "自动测试"},
    MenuItem{Command::StopTest, Test, "停止测试"},
    MenuItem{Command::Retest, Test, "重新测试"},
    MenuItem{Command::KeepLight, Test, "长亮输出"},
    MenuItem{Command::StartClearing, Test, "开始清料", false, true},
    MenuItem{Command::StopClearing, Test, "停止清料", false, true},
    MenuItem{Command::ClearTestData, Test, "清空测试数据"},
    MenuItem{Command::ClearBoxes, Test, "清空料盒数据", false, true},
    MenuItem{Command::OperatorLogin, Rights, "操作员"},
    MenuItem{Command::OrdinaryUser, Rights, "普通用户"},
    MenuItem{Command::ChangePassword, Rights, "修改密码"},
    MenuItem{Command::AddUser, Rights, "添加用户"},
    MenuItem{Command::DeleteUser, Rights, "删除用户"},
    MenuItem{Command::Manual, Help, "使用手册"},
    MenuItem{Command::Contact, Help, "联系我们"},
    MenuItem{Command::About, Help, "关于"},
};

}  // namespace

std::span<const MenuItem> MainMenuItems() {
    return kItems;
}

// Walks the table front to back and returns the first entry whose command matches. A command not
// in the table, such as a value cast from an id it does not list, throws std::invalid_argument.
const MenuItem& MenuItemOf(Command command) {
    for (const MenuItem& item : kItems) {
        if (item.command == command)
            return item;
    }
    throw std::invalid_argument("not a menu command");
}

}  // namespace led
