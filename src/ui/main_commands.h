#pragma once

#include <span>

namespace led {

// The main window's commands, numbered by their command ids.
enum class Command : int {
    NewFile = 32816,
    OpenFile = 32772,
    Save = 32773,
    SaveAs = 32774,
    SaveResults = 32866,
    Exit = 32775,
    SystemSettings = 32777,
    SpectrometerSettings = 32821,
    LampCalibration = 32871,
    TestParameters = 32776,
    LabelSettings = 32909,
    TargetPlot = 32791,
    SpectrumView = 32793,
    ChromaticityView = 32792,
    ParameterRows = 32877,
    SingleLineDisplay = 32878,
    ListDisplay = 32879,
    History = 32782,
    ShowGrading = 32904,
    SingleTest = 32778,
    ContinuousTest = 32779,
    AutomaticTest = 32880,
    StopTest = 32780,
    Retest = 32781,
    KeepLight = 32882,
    StartClearing = 32912,
    StopClearing = 32913,
    ClearTestData = 32783,
    ClearBoxes = 32911,
    OperatorLogin = 32881,
    OrdinaryUser = 32786,
    ChangePassword = 32788,
    AddUser = 32819,
    DeleteUser = 32820,
    Manual = 32784,
    Contact = 32814,
    About = 32785,
};

// The menus of the menu bar, left to right.
enum class TopMenu { File, Settings, View, Test, Rights, Help };
inline constexpr int kTopMenuCount = 6;
inline constexpr const char* kTopMenuTitles[kTopMenuCount] = {"文件", "设置", "查看",
                                                              "测试", "权限", "帮助"};

struct MenuItem {
    Command command;
    TopMenu menu;
    const char* text;
    // Present only at engineer level, at the top of its menu.
    bool engineerOnly = false;
    // Greyed while box tracking is off: the handler's boxes and labels.
    bool handler = false;
    // A check mark item (view toggles, the list mode pair).
    bool checkable = false;
};

// Every menu item in menu order, with the text the operator sees.
std::span<const MenuItem> MainMenuItems();
const MenuItem& MenuItemOf(Command command);

}  // namespace led
