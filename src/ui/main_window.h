#pragma once

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <memory>

#include "engine/test_runner.h"
#include "engine/user_level.h"
#include "ui/command_states.h"
#include "ui/handler_control.h"
#include "ui/main_commands.h"
#include "ui/queued_test_listener.h"

class QActionGroup;
class QTableView;
class QToolBar;
class QUrl;

namespace led {

class BoxWindow;
class ChromaticityPlot;
class FileBar;
class FilePicker;
class ReferenceBoard;
class ResultFeed;
class ScreenSaverInhibitor;
class SidePanel;
class SpectrumPlot;
class Station;
class StatusStrip;

// What the main window needs from its surroundings.
struct MainWindowServices {
    FilePicker& files;
    // Shows a saved data log in the desktop's viewer.
    std::function<void(const QUrl&)> openUrl;
};

// The station's one window: the menus with every command, the toolbar, the rights strip, the
// side panel, the result, statistics and bin statistics lists, the two plots and the file bar,
// placed on the 1280 x 768 reference screen and scaled to the window, and the box window beside
// it. It runs the test commands through a TestRunner whose reports come back to the GUI thread,
// the handler's polls and clearing through a HandlerControl, and keeps every command, menu and
// button usable only where the state of testing allows it. The station must be started up (and
// in box-tracking mode the handler's serial line opened) before the window is made.
class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    MainWindow(Station& station, MainWindowServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Each command's menu action; triggering it runs the command as the menu does. The engineer's
    // items have actions at every level, in the menu only at engineer level.
    QAction* CommandAction(Command command) const;
    QMenu* Menu(TopMenu menu) const;

    UserLevel Level() const;
    // The rights change: the level text and the engineer's items of "设置".
    void SetUserLevel(UserLevel level);

    const StationActivity& Activity() const { return activity_; }
    bool Testing() const { return activity_.Testing(); }
    // "显示分级": made hidden with the window.
    BoxWindow* BoxesWindow() const { return boxWindow_; }

    // A later start of the program asked for the window.
    void Activate();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void BuildMenus();
    void BuildToolBar();
    void BuildPanels();
    void ApplyActivity();
    void SizeListColumns();
    void Run(Command command);
    void NotYetAvailable();

    void RunSingleTest();
    void StartContinuous(bool retest);
    void StartAutomatic();
    void StopTest();
    void RunEnded();
    void ClearTestData();
    void StoreDark();
    void ClearPlots();

    void StartClearing();
    void StopClearing();
    void ClearingStarted(bool started);
    void ClearingStopped();
    void ClearBoxes();
    void ShowBoxWindow();
    void ShowHandlerFields();
    void ShowClosedBox(const ClosedBox& box);

    void NewFile();
    void OpenFile();
    bool LoadRecipe(const QString& fileName);
    void SaveFile();
    void SaveFileAs();
    void SaveResults();
    void ViewHistory();

    void ToggleRights();
    void AddUser();
    void ShowAbout();
    // A failed serial read: the program ends as on closing, without the question.
    void ShutDownOnRequest();
    void Shutdown();

    Station& station_;
    MainWindowServices services_;
    StationActivity activity_;
    bool inSingleTest_ = false;
    bool clearingStopAsked_ = false;
    bool shutdownAsked_ = false;

    std::map<Command, QAction*> actions_;
    std::array<QMenu*, kTopMenuCount> menus_{};
    QActionGroup* listModes_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    std::map<Command, QAction*> toolActions_;

    ReferenceBoard* board_ = nullptr;
    StatusStrip* statusStrip_ = nullptr;
    SidePanel* sidePanel_ = nullptr;
    QTableView* resultView_ = nullptr;
    QTableView* statisticsView_ = nullptr;
    QTableView* binStatisticsView_ = nullptr;
    SpectrumPlot* spectrumPlot_ = nullptr;
    ChromaticityPlot* chromaticityPlot_ = nullptr;
    FileBar* fileBar_ = nullptr;
    ResultFeed* feed_ = nullptr;
    BoxWindow* boxWindow_ = nullptr;

    QTimer speedTimer_;
    HandlerControl handler_;
    std::unique_ptr<ScreenSaverInhibitor> screenSaver_;

    // Last: a run still active when the window goes is stopped before anything it reports to.
    QueuedTestListener listener_;
    TestRunner runner_;
};

}  // namespace led
