/*
 * Builds and drives the station's main window. The constructor creates the menus from the shared
 * item table, then the panels on the reference board, then the toolbar, and then loads the current
 * recipe into the result feed and sizes the list columns. Menu actions, toolbar buttons,
 * side-panel buttons and the box window's clearing buttons all funnel into Run, which dispatches
 * on the command. Test and clearing commands update the shared activity_ record and then call
 * ApplyActivity, which recomputes the enabled and checked state of the controls from that record.
 * Runner reports come back through the queued listener and end in RunEnded, while the handler's
 * signals drive the clearing, closed-box, field-refresh and shutdown slots.
 */
#include "ui/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

#include "common/printf.h"
#include "common/save_time.h"
#include "engine/station.h"
#include "reports/data_log.h"
#include "ui/about_dialog.h"
#include "ui/box_window.h"
#include "ui/chromaticity_plot.h"
#include "ui/file_bar.h"
#include "ui/file_picker.h"
#include "ui/list_view.h"
#include "ui/recipe_files.h"
#include "ui/reference_board.h"
#include "ui/result_feed.h"
#include "ui/screen_saver_inhibitor.h"
#include "ui/side_panel.h"
#include "ui/spectrum_plot.h"
#include "ui/station_icons.h"
#include "ui/status_strip.h"

namespace led {
namespace {

namespace fs = std::filesystem;

// One minute between TickSpeed calls on the feed. The timer is only started by a retest in
// StartContinuous and is stopped in Shutdown.
constexpr int kSpeedTickMs = 60'000;

// Places on the 1280 x 768 reference screen, below the menu bar.
constexpr QRect kToolBarPlace{0, 0, 220, 30};
// The strip reaches 40 down; its lower 10 lie under the lists, so it shows its top 30.
constexpr QRect kStatusStripPlace{225, 0, 1055, 30};
constexpr QRect kSidePanelPlace{0, 30, 170, 637};
constexpr QRect kResultListPlace{210, 30, 845, 220};
constexpr QRect kStatisticsPlace{210, 248, 845, 85};
constexpr QRect kBinStatisticsPlace{1060, 30, 210, 637};
// The plots sit below the statistics list, which ends at 248 + 85 = 333. The file bar starts where
// the side and bin panels end: 30 + 637 = 667.
constexpr QRect kSpectrumPlace{195, 350, 510, 308};
constexpr QRect kChromaticityPlace{710, 350, 335, 308};
constexpr QRect kFileBarPlace{0, 667, 1280, 30};

// Reference widths of the list columns.
constexpr int kNumWidth = 50;
constexpr int kItemWidth = 70;
constexpr int kReverseCurrentWidth = 90;
constexpr int kXyzWidth = 80;
constexpr int kBinWidth = 60;
constexpr int kBinCodeWidth = 100;
constexpr int kStatisticLabelWidth = 80;
// Widths of the three bin statistics columns in order. SizeListColumns sizes exactly this many
// sections and scales them like the other columns.
constexpr int kBinStatisticWidths[] = {30, 50, 75};

constexpr const char* kNotYetAvailable = "此功能暂未开放";
constexpr const char* kStopTestFirst = "请先停止测试!";
constexpr const char* kConfirmClose = "确定要关闭吗？";
constexpr const char* kLoginBeforeAddingUsers = "请先登录再添加用户!";
// Printf format that ShowClosedBox fills with the box number, the bin and the quantity, in that
// order.
constexpr const char* kBoxClosed = "料盒 %d 已满: BIN %d, 数量 %d";

// Maps a user level to the text shown on the status strip. Ordinary breaks out of the switch, and
// so does any value outside the enum, so both get the ordinary user's text.
const char* LevelText(UserLevel level) {
    switch (level) {
        case UserLevel::Operator:
            return "操作员";
        case UserLevel::Engineer:
            return "工程师";
        case UserLevel::Ordinary:
            break;
    }
    return "普通用户";
}

struct ToolEntry {
    Command command;
    const char* tip;
    ToolIcon icon;
};

// Only these four commands get toolbar buttons. ApplyActivity enables them through ToolEnabled,
// separately from their menu actions.
constexpr ToolEntry kTools[] = {
    {Command::OpenFile, "打开", ToolIcon::Open},
    {Command::Save, "保存", ToolIcon::Save},
    {Command::SaveAs, "另存为", ToolIcon::SaveAs},
    {Command::TestParameters, "参数设置", ToolIcon::Parameters},
};

// The reference width of an item column of the result and statistics lists.
int ItemColumnWidth(const Recipe& recipe, const DisplayColumn& column) {
    // An XYZ column is sized by its axis alone, before the chip's items are looked at.
    if (column.axis != XyzAxis::None)
        return kXyzWidth;
    const auto& items = recipe.chips[static_cast<size_t>(column.chip)].items;
    // The wider reverse-current width needs an item index that is in range and an item of type IR.
    // An out-of-range index falls back to the plain width: for example, item 5 on a chip with 3
    // items gives 70.
    const bool reverseCurrent = column.item >= 0 && column.item < static_cast<int>(items.size()) &&
                                items[static_cast<size_t>(column.item)].Type() == ItemType::IR;
    return reverseCurrent ? kReverseCurrentWidth : kItemWidth;
}

fs::path ToPath(const QString& fileName) {
    return fs::path(fileName.toStdString());
}

QString FromPath(const fs::path& path) {
    return QString::fromStdString(path.string());
}

}  // namespace

// Member order decides construction order. listener_ and runner_ are declared last, so they are
// built after handler_ and the timer. The listener's callbacks use feed_, which stays null until
// BuildPanels runs in the body, so no run may start before the body has finished.
MainWindow::MainWindow(Station& station, MainWindowServices services, QWidget* parent)
    : QMainWindow(parent),
      station_(station),
      services_(std::move(services)),
      handler_(station.Handler()),
      listener_(
          this,
          [this](std::shared_ptr<const LedReport> report) { feed_->Receive(std::move(report)); },
          [this] { RunEnded(); }),
      runner_(station.cycle, station.Smu(), station.Feeder(), listener_) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("LED Station"));
    setWindowIcon(ProgramIcon());
    // Without box tracking the handler's box and label commands stay grey.
    activity_.boxTracking = station_.BoxTracking();

    // BuildPanels must come before BuildToolBar, because the toolbar is placed on board_. It must
    // also come before the Rebuild and column sizing below, which use feed_ and the list views.
    BuildMenus();
    BuildPanels();
    BuildToolBar();

    // Rebuild lays out the feed's models for the recipe, so the number of item columns is known
    // before SizeListColumns sizes the sections.
    feed_->Rebuild(station_.recipe, station_.settings.MachineType);
    fileBar_->ShowFile(QString::fromStdString(station_.recipeName));
    SetUserLevel(station_.userLevel);
    SizeListColumns();
    // This first ApplyActivity call gives every control the state the initial activity allows,
    // including the greyed handler commands when tracking is off.
    ApplyActivity();

    speedTimer_.setInterval(kSpeedTickMs);
    connect(&speedTimer_, &QTimer::timeout, feed_, &ResultFeed::TickSpeed);
    connect(&handler_, &HandlerControl::clearingStarted, this, &MainWindow::ClearingStarted);
    connect(&handler_, &HandlerControl::clearingStopped, this, &MainWindow::ClearingStopped);
    connect(&handler_, &HandlerControl::boxClosed, this, &MainWindow::ShowClosedBox);
    connect(&handler_, &HandlerControl::refreshDue, this, &MainWindow::ShowHandlerFields);
    connect(&handler_, &HandlerControl::shutdownRequested, this, &MainWindow::ShutDownOnRequest);

    // The reference height leaves out the menu bar, so the bar's measured height is added to both
    // sizes. For example, a 22-pixel bar gives a minimum height of 540 + 22 = 562.
    const int menuHeight = menuBar()->sizeHint().height();
    resize(ReferenceBoard::kReferenceSize.width(),
           ReferenceBoard::kReferenceSize.height() + menuHeight);
    setMinimumSize(960, 540 + menuHeight);

    // The inhibitor lasts as long as the window and is released in Shutdown when a close is
    // accepted.
    screenSaver_ = std::make_unique<ScreenSaverInhibitor>(QStringLiteral("LED testing"));
}

MainWindow::~MainWindow() {
    // The worker reports to the panels and the polls to the handler's fields: both end before
    // they go.
    runner_.Stop();
    // Wait follows Stop, so the worker thread is joined before destruction goes on, not merely
    // told to end.
    runner_.Wait();
    handler_.Stop();
}

// Returns null for a command with no menu entry. After BuildMenus, every command in the item table
// has an action here.
QAction* MainWindow::CommandAction(Command command) const {
    const auto found = actions_.find(command);
    return found == actions_.end() ? nullptr : found->second;
}

QMenu* MainWindow::Menu(TopMenu menu) const {
    return menus_[static_cast<size_t>(menu)];
}

// Every item gets an action, including the engineer-only ones, which are kept off the menu here.
// SetUserLevel later inserts or removes those three in the Settings menu.
void MainWindow::BuildMenus() {
    for (int i = 0; i < kTopMenuCount; ++i)
        menus_[static_cast<size_t>(i)] = menuBar()->addMenu(QString::fromUtf8(kTopMenuTitles[i]));
    // The two list-mode actions join this exclusive group below, so checking one unchecks the
    // other.
    listModes_ = new QActionGroup(this);
    listModes_->setExclusive(true);
    for (const MenuItem& item : MainMenuItems()) {
        auto* action = new QAction(QString::fromUtf8(item.text), this);
        action->setData(static_cast<int>(item.command));
        action->setCheckable(item.checkable);
        // Keys such as F5 work from every part of the window, menu open or not.
        addAction(action);
        if (!item.engineerOnly)
            Menu(item.menu)->addAction(action);
        // Copied to a local so that the lambda captures the command value rather than a reference
        // into the table.
        const Command command = item.command;
        connect(action, &QAction::triggered, this, [this, command] { Run(command); });
        actions_[command] = action;
    }
    // These lookups use the result without a null check, so each of these commands must stay in
    // the item table.
    CommandAction(Command::SingleTest)->setShortcut(Qt::Key_F5);
    // Ticked while the automatic test runs.
    CommandAction(Command::AutomaticTest)->setCheckable(true);
    // Both plots start checked. Run later passes each toggle's new check state to the plot's
    // SetViewOn.
    CommandAction(Command::SpectrumView)->setChecked(true);
    CommandAction(Command::ChromaticityView)->setChecked(true);
    listModes_->addAction(CommandAction(Command::SingleLineDisplay));
    listModes_->addAction(CommandAction(Command::ListDisplay));
    // List display is the starting mode. It is checked after the group holds both actions, so the
    // group records it as its checked action.
    CommandAction(Command::ListDisplay)->setChecked(true);
}

void MainWindow::BuildToolBar() {
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("toolBar"));
    toolBar_->setMovable(false);
    toolBar_->setIconSize(QSize(24, 24));
    for (const ToolEntry& tool : kTools) {
        QAction* action = toolBar_->addAction(ToolbarIcon(tool.icon), QString::fromUtf8(tool.tip));
        action->setToolTip(QString::fromUtf8(tool.tip));
        const Command command = tool.command;
        connect(action, &QAction::triggered, this, [this, command] { Run(command); });
        // Kept apart from actions_ so that ApplyActivity enables toolbar buttons through
        // ToolEnabled rather than the menu rule CommandEnabled.
        toolActions_[command] = action;
    }
    board_->Place(toolBar_, kToolBarPlace);
}

void MainWindow::BuildPanels() {
    board_ = new ReferenceBoard(this);
    setCentralWidget(board_);

    statusStrip_ = new StatusStrip;
    board_->Place(statusStrip_, kStatusStripPlace);
    connect(statusStrip_, &StatusStrip::rightsClicked, this, &MainWindow::ToggleRights);

    sidePanel_ = new SidePanel;
    board_->Place(sidePanel_, kSidePanelPlace);
    // The side panel's buttons map onto the same commands as the menus. StoreDark is the
    // exception: it has no menu item and calls StoreDark directly.
    connect(sidePanel_, &SidePanel::clicked, this, [this](PanelButton button) {
        switch (button) {
            case PanelButton::SingleTest:
                return Run(Command::SingleTest);
            case PanelButton::ContinuousTest:
                return Run(Command::ContinuousTest);
            case PanelButton::AutomaticTest:
                return Run(Command::AutomaticTest);
            case PanelButton::Retest:
                return Run(Command::Retest);
            case PanelButton::StopTest:
                return Run(Command::StopTest);
            case PanelButton::StoreDark:
                return StoreDark();
        }
    });

    spectrumPlot_ = new SpectrumPlot;
    spectrumPlot_->setObjectName(QStringLiteral("spectrumPlot"));
    chromaticityPlot_ = new ChromaticityPlot;
    chromaticityPlot_->setObjectName(QStringLiteral("chromaticityPlot"));
    // The feed takes the side panel and both plots by reference, so they are created first. The
    // three list views below take their models from the feed.
    feed_ = new ResultFeed(*sidePanel_, *spectrumPlot_, *chromaticityPlot_, this);

    resultView_ = MakeListView("resultList");
    resultView_->setModel(&feed_->ResultList());
    board_->Place(resultView_, kResultListPlace);

    statisticsView_ = MakeListView("statisticsList");
    statisticsView_->setModel(&feed_->Statistics());
    board_->Place(statisticsView_, kStatisticsPlace);

    auto* binPanel = new QWidget;
    binPanel->setObjectName(QStringLiteral("binStatisticsPanel"));
    auto* binLayout = new QVBoxLayout(binPanel);
    binLayout->setContentsMargins(0, 0, 0, 0);
    binLayout->setSpacing(2);
    auto* binCount = new QLabel(binPanel);
    binCount->setObjectName(QStringLiteral("binCountField"));
    binCount->setFrameShape(QFrame::StyledPanel);
    binCount->setFrameShadow(QFrame::Sunken);
    // The count field shows the machine type number after seven leading blanks.
    binCount->setText(QString::fromStdString(Printf("       %d", station_.settings.MachineType)));
    binStatisticsView_ = MakeListView("binStatisticsList");
    binStatisticsView_->setModel(&feed_->BinStatistics());
    binLayout->addWidget(binCount);
    // Stretch factor 1 gives the list all the height left below the count field.
    binLayout->addWidget(binStatisticsView_, 1);
    board_->Place(binPanel, kBinStatisticsPlace);

    board_->Place(spectrumPlot_, kSpectrumPlace);
    board_->Place(chromaticityPlot_, kChromaticityPlace);

    fileBar_ = new FileBar;
    board_->Place(fileBar_, kFileBarPlace);

    sidePanel_->SetHandlerShown(station_.BoxTracking());
    // Created here because ApplyActivity, which runs later in the constructor, sets the box
    // window's clearing buttons.
    boxWindow_ = new BoxWindow([this] { return handler_.Snapshot(); }, this);
    boxWindow_->ShowBins(station_.recipe.binTable, station_.settings.MachineType);
    boxWindow_->ShowOffsets(OffsetRows(station_.Smu()));
    // The box window's clearing buttons go through Run like the menu commands, so the same guards
    // apply.
    connect(boxWindow_, &BoxWindow::startClearingClicked, this,
            [this] { Run(Command::StartClearing); });
    connect(boxWindow_, &BoxWindow::stopClearingClicked, this,
            [this] { Run(Command::StopClearing); });
}

// Section 0 holds the row number in the results list and the row label in the statistics list.
// Item columns follow from section 1, with the same width in both lists, and the results list ends
// with the bin and bin-code sections. For example, at ScaleX 1.5 with one plain item and one IR
// item, the results sections are 75, 105, 135, 90 and 150.
void MainWindow::SizeListColumns() {
    const double sx = board_->ScaleX();
    // lround rounds halves away from zero, so width 50 at scale 0.75 gives 38, not 37.
    const auto scaled = [sx](int width) { return static_cast<int>(std::lround(width * sx)); };
    const std::vector<DisplayColumn>& items = feed_->Book().ItemColumns();

    QHeaderView* results = resultView_->horizontalHeader();
    QHeaderView* statistics = statisticsView_->horizontalHeader();
    results->resizeSection(0, scaled(kNumWidth));
    statistics->resizeSection(0, scaled(kStatisticLabelWidth));
    for (size_t i = 0; i < items.size(); ++i) {
        const int width = scaled(ItemColumnWidth(station_.recipe, items[i]));
        results->resizeSection(static_cast<int>(i) + 1, width);
        statistics->resizeSection(static_cast<int>(i) + 1, width);
    }
    results->resizeSection(static_cast<int>(items.size()) + 1, scaled(kBinWidth));
    results->resizeSection(static_cast<int>(items.size()) + 2, scaled(kBinCodeWidth));

    QHeaderView* bins = binStatisticsView_->horizontalHeader();
    for (int i = 0; i < static_cast<int>(std::size(kBinStatisticWidths)); ++i)
        bins->resizeSection(i, scaled(kBinStatisticWidths[i]));
}

// Column widths follow the board's scale, so they are recomputed on every resize.
void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    SizeListColumns();
}

UserLevel MainWindow::Level() const {
    return station_.userLevel;
}

// The three engineer items are removed first at every level. Removing an action the menu does not
// hold changes nothing, so setting Engineer twice does not insert them twice.
void MainWindow::SetUserLevel(UserLevel level) {
    station_.userLevel = level;
    statusStrip_->ShowUserLevel(QString::fromUtf8(LevelText(level)));
    QMenu* settings = Menu(TopMenu::Settings);
    const Command engineerItems[] = {Command::SystemSettings, Command::SpectrometerSettings,
                                     Command::LampCalibration};
    for (const Command command : engineerItems)
        settings->removeAction(CommandAction(command));
    if (level == UserLevel::Engineer) {
        // At the top of the menu, in their order.
        QAction* first = settings->actions().value(0);
        for (const Command command : engineerItems)
            settings->insertAction(first, CommandAction(command));
    }
}

void MainWindow::Activate() {
    // showNormal restores a minimized window first; raise and activateWindow then bring it to the
    // front.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

// Recomputes the control states from activity_ alone, so each change of state sets its fields
// first and calls this afterwards. The rules themselves live in CommandEnabled, MenuEnabled,
// PanelButtonEnabled, ToolEnabled and RightsButtonEnabled.
void MainWindow::ApplyActivity() {
    for (const auto& [command, action] : actions_)
        action->setEnabled(CommandEnabled(command, activity_));
    for (int i = 0; i < kTopMenuCount; ++i)
        menus_[static_cast<size_t>(i)]->menuAction()->setEnabled(
            MenuEnabled(static_cast<TopMenu>(i), activity_));
    for (int i = 0; i < SidePanel::kButtons; ++i) {
        const auto button = static_cast<PanelButton>(i);
        sidePanel_->Button(button)->setEnabled(PanelButtonEnabled(button, activity_));
    }
    for (const auto& [command, action] : toolActions_)
        action->setEnabled(ToolEnabled(command, activity_));
    statusStrip_->RightsButton()->setEnabled(RightsButtonEnabled(activity_));
    // The check mark follows the run, not the click: "停止测试" takes it off at once.
    CommandAction(Command::AutomaticTest)
        ->setChecked(activity_.phase == TestPhase::Automatic && !activity_.stopping);
    // The box window's buttons follow the same rules as the StartClearing and StopClearing menu
    // commands.
    boxWindow_->StartClearingButton()->setEnabled(
        CommandEnabled(Command::StartClearing, activity_));
    boxWindow_->StopClearingButton()->setEnabled(CommandEnabled(Command::StopClearing, activity_));
}

// The single dispatch point for the menus, toolbar, side panel and box window. For view toggles,
// Qt has already flipped the check state before triggered fires, so isChecked reads the new state.
// Commands not listed fall to the default branch.
void MainWindow::Run(Command command) {
    switch (command) {
        case Command::NewFile:
            return NewFile();
        case Command::OpenFile:
            return OpenFile();
        case Command::Save:
            return SaveFile();
        case Command::SaveAs:
            return SaveFileAs();
        case Command::SaveResults:
            return SaveResults();
        case Command::Exit:
            close();
            return;
        case Command::SpectrumView:
            spectrumPlot_->SetViewOn(CommandAction(command)->isChecked());
            return;
        case Command::ChromaticityView:
            chromaticityPlot_->SetViewOn(CommandAction(command)->isChecked());
            return;
        case Command::ParameterRows:
            feed_->ShowParameterRows(CommandAction(command)->isChecked());
            return;
        case Command::SingleLineDisplay:
            // The exclusive group has already checked the chosen mode; only the feed needs
            // switching.
            feed_->SetListMode(ListMode::SingleLine);
            return;
        case Command::ListDisplay:
            feed_->SetListMode(ListMode::List);
            return;
        case Command::History:
            return ViewHistory();
        case Command::ShowGrading:
            return ShowBoxWindow();
        case Command::SingleTest:
            return RunSingleTest();
        case Command::ContinuousTest:
            return StartContinuous(false);
        case Command::Retest:
            return StartContinuous(true);
        case Command::AutomaticTest:
            return StartAutomatic();
        case Command::StopTest:
            return StopTest();
        case Command::StartClearing:
            return StartClearing();
        case Command::StopClearing:
            return StopClearing();
        case Command::ClearTestData:
            return ClearTestData();
        case Command::ClearBoxes:
            return ClearBoxes();
        case Command::OrdinaryUser:
            return SetUserLevel(UserLevel::Ordinary);
        case Command::AddUser:
            return AddUser();
        case Command::About:
            return ShowAbout();
        case Command::Manual:
        case Command::Contact:
            return;  // nothing behind them
        default:
            // The dialogs of these commands come with their own parts of the station.
            return NotYetAvailable();
    }
}

void MainWindow::NotYetAvailable() {
    fileBar_->ShowNote(QString::fromUtf8(kNotYetAvailable));
}

void MainWindow::RunSingleTest() {
    if (Testing())
        return;
    // The runner reports on this thread before it returns: the display is up to date after it.
    inSingleTest_ = true;
    runner_.RunSingle();
    // Reset after the call. RunEnded is reached inside RunSingle and checks this flag to skip
    // runner_.Wait().
    inSingleTest_ = false;
}

// A refused start returns before the phase or the controls change, although a retest has already
// cleared the feed by then. Once started, the speed timer is left running.
void MainWindow::StartContinuous(bool retest) {
    if (Testing())
        return;
    if (retest) {
        // Clearing the data turns the parameter rows off; a retest keeps them as they are.
        const bool parameterRows = CommandAction(Command::ParameterRows)->isChecked();
        feed_->Clear();
        feed_->ShowParameterRows(parameterRows);
        if (!runner_.StartRetest())
            return;
        if (!speedTimer_.isActive())
            speedTimer_.start();
        activity_.phase = TestPhase::Retest;
    } else {
        if (!runner_.StartContinuous())
            return;
        activity_.phase = TestPhase::Continuous;
    }
    ApplyActivity();
}

void MainWindow::StartAutomatic() {
    // Refused by the link while the boxes are being cleared ("请先停止手动清料!").
    if (!Testing() && runner_.StartAutomatic(station_.Handler(), station_.BoxTracking())) {
        // The handler is told only after the runner has accepted the start.
        handler_.AutomaticStarted();
        activity_.phase = TestPhase::Automatic;
    }
    ApplyActivity();
}

void MainWindow::StopTest() {
    if (!Testing())
        return;
    // Stop only asks the worker to end, and the phase stays unchanged until RunEnded. Meanwhile
    // the stopping flag updates the controls and takes the automatic check mark off.
    runner_.Stop();
    // The worker finishes the LED in hand; the menus return when it reports its end.
    activity_.stopping = true;
    ApplyActivity();
}

// The phase is read before it becomes Tested, so that the handler learns of an automatic end,
// after the controls have been updated. A shutdown requested during the run is carried out here by
// close().
void MainWindow::RunEnded() {
    if (!inSingleTest_)
        runner_.Wait();  // the worker has ended: its thread is joined at once
    feed_->EndOfRun();
    const bool automatic = activity_.phase == TestPhase::Automatic;
    activity_.phase = TestPhase::Tested;
    activity_.stopping = false;
    ApplyActivity();
    if (automatic)
        handler_.AutomaticEnded();
    if (shutdownAsked_)
        close();
}

void MainWindow::ClearTestData() {
    // The runner may refuse to clear, and then the display keeps its data.
    if (Testing() || !runner_.ClearTestData())
        return;
    feed_->Clear();
    ClearPlots();
    // Unticked to match the feed, whose Clear turns the parameter rows off.
    CommandAction(Command::ParameterRows)->setChecked(false);
    activity_.phase = TestPhase::Idle;
    ApplyActivity();
}

void MainWindow::StoreDark() {
    // Ignored during a test. The dark readings are stored into station_.darks.
    if (!Testing())
        runner_.StoreDark(station_.darks);
}

void MainWindow::ClearPlots() {
    chromaticityPlot_->ClearPoints();
    // Every chip slot from 0 to kChips - 1 is emptied, not only the slots the recipe uses.
    for (int chip = 0; chip < SpectrumPlot::kChips; ++chip)
        spectrumPlot_->SetChipSpectrum(chip, {}, {}, 0.0);
}

// The clearing flag is set before the link answers, so the menus change at once.
// ClearingStarted(false) or ClearingStopped resets it. Repeated clicks while clearing return
// early.
void MainWindow::StartClearing() {
    if (activity_.clearing)
        return;
    // The menus of clearing while the link starts it; during an automatic test the link refuses
    // ("请先停止自动测试!") and nothing changes here.
    if (activity_.phase != TestPhase::Automatic) {
        activity_.clearing = true;
        ApplyActivity();
    }
    handler_.StartClearing();
}

void MainWindow::ClearingStarted(bool started) {
    // Without the serial line or the handler's count report clearing has stopped again.
    if (!started && !clearingStopAsked_) {
        activity_.clearing = false;
        ApplyActivity();
    }
}

// clearingStopAsked_ stops a second request from reaching the handler before the first one is
// confirmed.
void MainWindow::StopClearing() {
    if (!activity_.clearing || clearingStopAsked_)
        return;
    clearingStopAsked_ = true;
    handler_.StopClearing();
}

void MainWindow::ClearingStopped() {
    clearingStopAsked_ = false;
    activity_.clearing = false;
    ApplyActivity();
}

void MainWindow::ClearBoxes() {
    // Rechecks the enabling rule, so a call that comes through Run obeys it just as the greyed
    // menu item does.
    if (!CommandEnabled(Command::ClearBoxes, activity_))
        return;
    station_.Boxes().ClearBoxes();
    // Refresh redraws the box window from the cleared counts.
    boxWindow_->Refresh();
}

void MainWindow::ShowBoxWindow() {
    // The bins are reloaded from the current recipe each time, before the window is shown, raised
    // and focused.
    boxWindow_->ShowBins(station_.recipe.binTable, station_.settings.MachineType);
    boxWindow_->show();
    boxWindow_->raise();
    boxWindow_->activateWindow();
}

void MainWindow::ShowHandlerFields() {
    const LinkDisplay link = station_.Handler().Display();
    // A missing last closed count shows as an empty field, not as 0.
    sidePanel_->ShowHandler(
        {QString::number(link.confirmedCount),
         link.lastClosedCount ? QString::number(*link.lastClosedCount) : QString(),
         QString::fromStdString(link.lastReceivedText)});
}

void MainWindow::ShowClosedBox(const ClosedBox& box) {
    fileBar_->ShowNote(QString::fromStdString(Printf(kBoxClosed, box.box, box.bin, box.quantity)));
}

// A new file is a copy of the system default Def.Sta under the chosen name, loaded afterwards like
// an opened file. If the copy fails, the current recipe stays loaded.
void MainWindow::NewFile() {
    if (Testing())
        return;
    const QString fileName = services_.files.SaveFileName(this, StandardFileKind());
    if (fileName.isEmpty())
        return;
    if (!CopyStationFile(station_.SystemFile("Def.Sta"), ToPath(fileName))) {
        station_.Notify().Inform("新建文件失败!");
        return;
    }
    LoadRecipe(fileName);
}

void MainWindow::OpenFile() {
    if (Testing())
        return;
    const QString fileName = services_.files.OpenFileName(this, StandardFileKind());
    // The emptied result list numbers its rows from 1 again.
    if (!fileName.isEmpty() && LoadRecipe(fileName))
        station_.cycle.ResetLedIndex();
}

// Only a Loaded result updates the path, name, file bar, feed columns and bins. The two failures
// inform the operator and return false, and OpenFile uses that result to decide whether to reset
// the LED index.
bool MainWindow::LoadRecipe(const QString& fileName) {
    const fs::path path = ToPath(fileName);
    switch (LoadRecipeFile(path, station_.settings.MachineType, station_.recipe)) {
        case RecipeLoad::CannotOpen:
            station_.Notify().Inform("文件打开失败!");
            return false;
        case RecipeLoad::WrongType:
            station_.Notify().Inform("文件类型不正确!");
            return false;
        case RecipeLoad::Loaded:
            break;
    }
    station_.recipePath = path;
    station_.recipeName = path.filename().string();
    fileBar_->ShowFile(FromPath(path));
    feed_->Rebuild(station_.recipe, station_.settings.MachineType);
    // Columns are resized after Rebuild because the number of items may change with the recipe.
    SizeListColumns();
    boxWindow_->ShowBins(station_.recipe.binTable, station_.settings.MachineType);
    return true;
}

void MainWindow::SaveFile() {
    // Writes to the current recipe path without asking for a name. Any non-zero return counts as a
    // failure.
    if (SaveRecipeFile(station_.recipePath, station_.recipe) != 0)
        station_.Notify().Inform("文件保存失败!");
}

// Writes the recipe under the new name but leaves recipePath and the file bar on the old file, so
// a later Save writes to the old path.
void MainWindow::SaveFileAs() {
    const QString fileName = services_.files.SaveFileName(this, StandardFileKind());
    if (fileName.isEmpty())
        return;
    if (SaveRecipeFile(ToPath(fileName), station_.recipe) != 0)
        station_.Notify().Inform("文件另存失败!");
}

void MainWindow::SaveResults() {
    if (Testing())
        return;
    const QString fileName = services_.files.SaveFileName(this, DataLogKind());
    if (fileName.isEmpty())
        return;
    // Flush comes before the write, so the book is complete when it is saved.
    feed_->Flush();
    if (SaveDataLog(ToPath(fileName), feed_->Book(), LocalTimeNow()) != 0)
        station_.Notify().Inform(kDataLogSaveFailed);
}

void MainWindow::ViewHistory() {
    const QString fileName = services_.files.OpenFileName(this, DataLogKind());
    // Without an openUrl callback, the file is picked but not shown.
    if (!fileName.isEmpty() && services_.openUrl)
        services_.openUrl(QUrl::fromLocalFile(fileName));
}

// From Ordinary, the strip's button goes to operator login, which Run sends to its default branch.
// From any higher level it logs out to Ordinary.
void MainWindow::ToggleRights() {
    if (station_.userLevel == UserLevel::Ordinary)
        Run(Command::OperatorLogin);
    else
        SetUserLevel(UserLevel::Ordinary);
}

void MainWindow::AddUser() {
    if (station_.userLevel == UserLevel::Ordinary)
        station_.Notify().Inform(kLoginBeforeAddingUsers);
    else
        NotYetAvailable();
}

void MainWindow::ShowAbout() {
    // Opened window-modal and deleted by Qt when it closes, so no pointer to it is kept.
    auto* about = new AboutDialog(this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->open();
}

// Closing is refused during a test. Otherwise the operator must confirm, unless the link asked for
// the shutdown, and only an accepted close runs Shutdown.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (Testing()) {
        // A shutdown the link asked for closes at the end of the run, without a message.
        if (!shutdownAsked_)
            station_.Notify().Inform(kStopTestFirst);
        event->ignore();
        return;
    }
    if (!shutdownAsked_ && !station_.Notify().Confirm(kConfirmClose)) {
        event->ignore();
        return;
    }
    Shutdown();
    event->accept();
}

// StopTest does nothing when no test is running, so close() then goes straight through without the
// question. During a run the close is refused, and RunEnded closes the window afterwards.
void MainWindow::ShutDownOnRequest() {
    shutdownAsked_ = true;
    StopTest();
    close();
}

void MainWindow::Shutdown() {
    // The handler's polls end with the window: a poll may be waiting for a message box, which
    // the program answers for the operator once the event loop is over.
    speedTimer_.stop();
    // The box window is hidden together with the main window.
    boxWindow_->hide();
    screenSaver_->Release();
}

}  // namespace led
