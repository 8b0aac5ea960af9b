// The main window on a started station: its menus and states, the test commands and what they
// show, the file commands and their failures, closing.
#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "common/text_file.h"
#include "engine/standard_file.h"
#include "station_fixture.h"
#include "ui/chromaticity_plot.h"
#include "ui/file_bar.h"
#include "ui/main_window.h"
#include "ui/side_panel.h"
#include "ui/spectrum_plot.h"

// Drives a MainWindow built on a started station fixture through Qt Test, one fresh window per
// test slot. OpenWindow bundles the fixture, a scripted file picker and a list that collects
// opened URLs. It also finds actions, side-panel buttons, toolbar tools, tables and labels by
// command, tooltip or object name. Tests act through actions, mouse clicks or keys, then check
// menus, enabled states, result rows, counters, plots and the messages the fixture recorded.
// Continuous runs use the fixture's gate to hold the worker at a chosen LED count, so the display
// can be compared with a fixed number before stopping. Q_DECLARE_METATYPE lets Command serve as a
// data column.
Q_DECLARE_METATYPE(led::Command)

namespace led::test {
namespace {

namespace fs = std::filesystem;
using Messages = std::vector<std::string>;

// A started station and its main window, shown.
struct OpenWindow {
    // The fixture is started before the window is built. If the fixture is not ready or start-up
    // fails, window stays null, Ready() returns false, and each test's QVERIFY(w.Ready()) ends it
    // before any lookup touches the window. confirmAnswer goes to the fixture as its answer to
    // questions: false makes the close question in the continuous test be refused.
    explicit OpenWindow(bool confirmAnswer = true) : fixture(confirmAnswer) {
        if (!fixture.Ready() || !fixture.StartUp())
            return;
        // The lambda appends every URL the window asks to open to opened, where the history test
        // reads it. It captures this, so the OpenWindow must stay in place while the window lives.
        window = std::make_unique<MainWindow>(
            fixture.Get(), MainWindowServices{files, [this](const QUrl& url) { opened << url; }});
        window->show();
    }

    // The window must both exist and be exposed; qWaitForWindowExposed waits for that or gives up
    // after its timeout.
    bool Ready() const { return window && QTest::qWaitForWindowExposed(window.get()); }
    Station& station() { return fixture.Get(); }

    // These lookups dereference window and each findChild result without checks, so they are only
    // used after Ready() has passed.
    QAction* Action(Command command) const { return window->CommandAction(command); }
    QPushButton* Button(PanelButton button) const {
        return window->findChild<SidePanel*>()->Button(button);
    }
    // Finds a toolbar action by its tooltip text, because tools are only found by what they show.
    // It returns null when no tool matches.
    QAction* Tool(const char* tip) const {
        for (QAction* action : window->findChild<QToolBar*>()->actions()) {
            if (action->toolTip() == QString::fromUtf8(tip))
                return action;
        }
        return nullptr;
    }
    QTableView* View(const char* name) const {
        return window->findChild<QTableView*>(QString::fromLatin1(name));
    }
    // The model behind the result table, which the row checks and the QAbstractItemModelTester
    // instances watch.
    QAbstractItemModel* Results() const { return View("resultList")->model(); }
    QString Field(const char* name) const {
        return window->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    QString FileBarText() const { return window->findChild<FileBar*>()->FileText(); }
    QStringList MenuTexts(TopMenu menu) const {
        QStringList texts;
        for (const QAction* action : window->Menu(menu)->actions())
            texts << action->text();
        return texts;
    }
    // LEDs tested so far, read from the station's cycle counters rather than from the display, so
    // it can be compared with what the panel shows.
    int Tested() { return station().cycle.Counters().Tested(); }

    // Declaration order matters. fixture is built first, for the constructor's use. window,
    // declared last, is destroyed first, before the fixture whose station it was given.
    StationFixture fixture;
    // Hands out the queued answers to file dialogs in order and records each request in asked,
    // where tests check the filter and suffix.
    ScriptedFilePicker files;
    QList<QUrl> opened;
    std::unique_ptr<MainWindow> window;
};

// Serialises with an all-default std::tm so the time stamp is the same on every call. Comparing
// two results then compares only the recipe contents, which is how tests prove a failed command
// left the recipe untouched.
std::string RecipeBytes(const Recipe& recipe) {
    const std::tm fixed{};
    return WriteStandardFile(recipe, fixed);
}

// An out-of-range row or column gives an invalid index, whose data converts to an empty string.
QString Cell(const QAbstractItemModel* model, int row, int column) {
    return model->index(row, column).data().toString();
}

// Each private slot is one test case, and a slot ending in _data supplies the rows for the slot of
// the same name.
class MainWindowTest : public QObject {
    Q_OBJECT

    // Enabled states of the test commands and buttons that every state of testing sets.
    struct States {
        // single also stands for the automatic-test and store-dark buttons in Expect. fileMenu is
        // the File menu's own action, openTool the toolbar's open tool, and rights the
        // rightsButton.
        bool single, continuous, retest, stop, clearData, fileMenu, openTool, rights;
    };
    // Fills the flags in the same order as States, so brace-written expectations list them as
    // single, continuous, retest, stop, clearData, fileMenu, openTool, rights.
    static States Read(const OpenWindow& w) {
        return {w.Action(Command::SingleTest)->isEnabled(),
                w.Action(Command::ContinuousTest)->isEnabled(),
                w.Action(Command::Retest)->isEnabled(),
                w.Action(Command::StopTest)->isEnabled(),
                w.Action(Command::ClearTestData)->isEnabled(),
                w.window->Menu(TopMenu::File)->menuAction()->isEnabled(),
                w.Tool("打开")->isEnabled(),
                w.window->findChild<QPushButton*>(QStringLiteral("rightsButton"))->isEnabled()};
    }
    // Compares flag by flag so a failure names the one that differs. With buttonsFollow true, each
    // side-panel button must match its command, and the automatic-test and store-dark buttons
    // follow single test.
    static void Expect(const OpenWindow& w, const States& e, bool buttonsFollow = true) {
        const States s = Read(w);
        QCOMPARE(s.single, e.single);
        QCOMPARE(s.continuous, e.continuous);
        QCOMPARE(s.retest, e.retest);
        QCOMPARE(s.stop, e.stop);
        QCOMPARE(s.clearData, e.clearData);
        QCOMPARE(s.fileMenu, e.fileMenu);
        QCOMPARE(s.openTool, e.openTool);
        QCOMPARE(s.rights, e.rights);
        if (buttonsFollow) {
            QCOMPARE(w.Button(PanelButton::SingleTest)->isEnabled(), e.single);
            QCOMPARE(w.Button(PanelButton::ContinuousTest)->isEnabled(), e.continuous);
            QCOMPARE(w.Button(PanelButton::AutomaticTest)->isEnabled(), e.single);
            QCOMPARE(w.Button(PanelButton::Retest)->isEnabled(), e.retest);
            QCOMPARE(w.Button(PanelButton::StopTest)->isEnabled(), e.stop);
            QCOMPARE(w.Button(PanelButton::StoreDark)->isEnabled(), e.single);
        }
    }

  private slots:
    // Checks the top-level titles and every menu's items in order, and that each item's action
    // carries its Command as data. It then checks the start-up state: view ticks, enabled flags,
    // handler items, toolbar tooltips and the status fields.
    void menusHoldEveryItemInOrderForAnOrdinaryUser() {
        OpenWindow w;
        QVERIFY(w.Ready());
        QStringList titles;
        for (const QAction* menu : w.window->menuBar()->actions())
            titles << menu->text();
        QCOMPARE(titles, (QStringList{"文件", "设置", "查看", "测试", "权限", "帮助"}));
        QCOMPARE(w.MenuTexts(TopMenu::File), (QStringList{"新建标准文件", "打开标准文件", "保存",
                                                          "另存为", "保存测试结果", "退出"}));
        QCOMPARE(w.MenuTexts(TopMenu::Settings), (QStringList{"测试参数设置", "条码列印设定"}));
        QCOMPARE(w.MenuTexts(TopMenu::View),
                 (QStringList{"打靶图", "光谱图", "色度图", "显示参数设置", "单行数据显示",
                              "数据列表显示", "查看历史记录", "显示分级"}));
        QCOMPARE(w.MenuTexts(TopMenu::Test),
                 (QStringList{"单步测试", "连续测试", "自动测试", "停止测试", "重新测试",
                              "长亮输出", "开始清料", "停止清料", "清空测试数据", "清空料盒数据"}));
        QCOMPARE(w.MenuTexts(TopMenu::Rights),
                 (QStringList{"操作员", "普通用户", "修改密码", "添加用户", "删除用户"}));
        QCOMPARE(w.MenuTexts(TopMenu::Help), (QStringList{"使用手册", "联系我们", "关于"}));
        // The data check covers every entry MainMenuItems lists, so an action wired to the wrong
        // command fails here even if its text is right.
        for (const MenuItem& item : MainMenuItems())
            QCOMPARE(w.Action(item.command)->data().toInt(), static_cast<int>(item.command));

        // At start: ticks, greys (box tracking off greys the handler's items) and the panels.
        QVERIFY(w.Action(Command::SpectrumView)->isChecked());
        QVERIFY(w.Action(Command::ChromaticityView)->isChecked());
        QVERIFY(w.Action(Command::ListDisplay)->isChecked());
        QVERIFY(!w.Action(Command::SingleLineDisplay)->isChecked());
        QVERIFY(!w.Action(Command::ParameterRows)->isChecked());
        // Idle with no results: both test starts work; retest, stop and clearing data do not; the
        // file menu, open tool and rights button are open.
        Expect(w, {true, true, false, false, false, true, true, true});
        for (const Command handler : {Command::LabelSettings, Command::StartClearing,
                                      Command::StopClearing, Command::ClearBoxes})
            QVERIFY(!w.Action(handler)->isEnabled());
        QStringList tips;
        for (const QAction* tool : w.window->findChild<QToolBar*>()->actions())
            tips << tool->toolTip();
        QCOMPARE(tips, (QStringList{"打开", "保存", "另存为", "参数设置"}));
        QCOMPARE(w.Field("userLevelField"), QStringLiteral("普通用户"));
        QCOMPARE(w.Field("temperatureField"), QStringLiteral("0 ℃"));
        // The bin count field shows the station's MachineType after a run of leading spaces.
        QCOMPARE(w.Field("binCountField"),
                 QStringLiteral("       %1").arg(w.station().settings.MachineType));
        // At start the file bar shows only the recipe name. After another file is opened it shows
        // the full path, as openingARecipeShowsItsPathAndEmptiesTheList checks.
        QCOMPARE(w.FileBarText(), QStringLiteral("Def.Sta"));
        QCOMPARE(w.Field("totalField"), QStringLiteral("0"));
        QCOMPARE(w.Field("yieldField"), QStringLiteral("0.00%"));
    }

    // Each level change updates three things together: the Settings menu, the level field and the
    // station's userLevel. Engineer adds three indented items above the two ordinary ones, and
    // Operator removes them again.
    void engineerItemsComeAndGoWithTheLevel() {
        OpenWindow w;
        QVERIFY(w.Ready());
        const QStringList ordinary{"测试参数设置", "条码列印设定"};
        w.window->SetUserLevel(UserLevel::Engineer);
        QCOMPARE(w.MenuTexts(TopMenu::Settings),
                 (QStringList{"    系统设置", "    光谱仪参数设置", "    标准灯文件设置",
                              "测试参数设置", "条码列印设定"}));
        QCOMPARE(w.Field("userLevelField"), QStringLiteral("工程师"));
        QCOMPARE(w.station().userLevel, UserLevel::Engineer);

        w.window->SetUserLevel(UserLevel::Operator);
        QCOMPARE(w.MenuTexts(TopMenu::Settings), ordinary);
        QCOMPARE(w.Field("userLevelField"), QStringLiteral("操作员"));

        // "修改权限" while logged in drops to ordinary user, and so does "普通用户".
        w.window->SetUserLevel(UserLevel::Engineer);
        QTest::mouseClick(w.window->findChild<QPushButton*>(QStringLiteral("rightsButton")),
                          Qt::LeftButton);
        QCOMPARE(w.MenuTexts(TopMenu::Settings), ordinary);
        QCOMPARE(w.Field("userLevelField"), QStringLiteral("普通用户"));
        w.window->SetUserLevel(UserLevel::Engineer);
        w.Action(Command::OrdinaryUser)->trigger();
        QCOMPARE(w.window->Level(), UserLevel::Ordinary);
        QCOMPARE(w.MenuTexts(TopMenu::Settings), ordinary);

        // Adding users needs a login.
        w.Action(Command::AddUser)->trigger();
        // At ordinary level, adding a user only produces this message, which the fixture's
        // notifier recorded.
        QCOMPARE(w.fixture.Messages(), Messages{"请先登录再添加用户!"});
    }

    // A single test completes before the click returns, so the row, counters and plots are checked
    // with no waiting.
    void singleTestAddsARowAndUpdatesCountersAndPlots() {
        OpenWindow w;
        QVERIFY(w.Ready());
        auto* spectrum = w.window->findChild<SpectrumPlot*>();
        auto* chromaticity = w.window->findChild<ChromaticityPlot*>();

        QTest::mouseClick(w.Button(PanelButton::SingleTest), Qt::LeftButton);
        // A single test is shown by the time the command returns.
        QCOMPARE(w.Results()->rowCount(), 1);
        QCOMPARE(Cell(w.Results(), 0, 0), QStringLiteral("1"));
        QCOMPARE(w.Field("totalField"), QStringLiteral("1"));
        // Whether the one LED passed depends on the default recipe and the simulated reading. The
        // expected fields therefore follow the station's good counter: a pass gives 1 and 100.00%,
        // a fail 0 and 0.00%.
        const bool good = w.station().cycle.Counters().Good() == 1;
        QCOMPARE(w.Field("goodField"), good ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(w.Field("yieldField"), good ? QStringLiteral("100.00%") : QStringLiteral("0.00%"));
        QVERIFY(w.Field("testTimeField") != QStringLiteral("0.00"));
        // A peak above zero and one chromaticity point show both plots received the result.
        QVERIFY(spectrum->PeakText().toDouble() > 0.0);
        QCOMPARE(chromaticity->Points().size(), size_t{1});
        const QAbstractItemModel* statistics = w.View("statisticsList")->model();
        QCOMPARE(Cell(statistics, 0, 0), QStringLiteral("最小值"));
        QCOMPARE(Cell(statistics, 2, 0), QStringLiteral("平均值"));
        if (good)
            QVERIFY(Cell(statistics, 0, 1) != QStringLiteral("0"));
        // The LED's bin has its count and 100 %.
        const QAbstractItemModel* bins = w.View("binStatisticsList")->model();
        // The bin number comes from the second-to-last result column and is used directly as a row
        // of the bin statistics, so bin n sits in row n.
        const int bin = Cell(w.Results(), 0, w.Results()->columnCount() - 2).toInt();
        QCOMPARE(Cell(bins, bin, 1), QStringLiteral("1"));
        QCOMPARE(Cell(bins, bin, 2), QStringLiteral("100.0"));
        // After one result, retest and clearing data become available. Stop stays off because
        // nothing is running.
        Expect(w, {true, true, true, false, true, true, true, true});

        // F5 runs the next one, newest on top.
        QTest::keyClick(w.window.get(), Qt::Key_F5);
        // The new result is inserted at the top, so row 0 now holds LED 2.
        QCOMPARE(w.Results()->rowCount(), 2);
        QCOMPARE(Cell(w.Results(), 0, 0), QStringLiteral("2"));
        QCOMPARE(w.Field("totalField"), QStringLiteral("2"));
    }

    void continuousRunStartedAndStoppedFromTheSidePanel() {
        // The refused confirmation is what keeps the window open at the end of this test.
        OpenWindow w(false);
        QVERIFY(w.Ready());
        // The testers check that each model's signals and indexes stay consistent while rows
        // arrive during the run. Any breach fails this test.
        QAbstractItemModelTester results(w.Results(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester statistics(w.View("statisticsList")->model(),
                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester bins(w.View("binStatisticsList")->model(),
                                      QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Holding after the fifth LED gives a fixed count to compare with, instead of one that
        // keeps moving.
        w.fixture.Gate().HoldAtPause(5);

        QTest::mouseClick(w.Button(PanelButton::ContinuousTest), Qt::LeftButton);
        QVERIFY(w.window->Testing());
        // While running, only stop and the rights button stay enabled among the tracked controls;
        // the file menu and open tool are shut.
        const States running{false, false, false, true, false, false, false, true};
        Expect(w, running);
        QVERIFY(!w.window->Menu(TopMenu::Settings)->menuAction()->isEnabled());
        QVERIFY(!w.window->Menu(TopMenu::Rights)->menuAction()->isEnabled());
        QVERIFY(w.window->Menu(TopMenu::Test)->menuAction()->isEnabled());
        QVERIFY(!w.Action(Command::KeepLight)->isEnabled());
        QVERIFY(!w.Action(Command::AutomaticTest)->isEnabled());
        QVERIFY(!w.Tool("参数设置")->isEnabled());
        // Save stays usable during a run, unlike parameter settings.
        QVERIFY(w.Tool("保存")->isEnabled());

        // The worker waits after its fifth LED: the display catches up with it.
        QTRY_VERIFY(w.fixture.Gate().Holding());
        QTRY_COMPARE(w.Field("totalField"), QStringLiteral("5"));
        QCOMPARE(w.Results()->rowCount(), 5);
        QCOMPARE(Cell(w.Results(), 0, 0), QStringLiteral("5"));

        // Closing during a test is refused with a message, and the window stays shown.
        QVERIFY(!w.window->close());
        QVERIFY(w.window->isVisible());
        QCOMPARE(w.fixture.Messages(), Messages{"请先停止测试!"});

        // Stop only asks the run to end. Testing stays true and the stop button greys until the
        // gate lets the worker finish.
        QTest::mouseClick(w.Button(PanelButton::StopTest), Qt::LeftButton);
        // Until the LED in hand is done, the run still counts as testing.
        QVERIFY(w.window->Testing());
        QVERIFY(!w.Button(PanelButton::StopTest)->isEnabled());
        w.fixture.Gate().Release();
        QTRY_VERIFY(!w.window->Testing());
        Expect(w, {true, true, true, false, true, true, true, true});
        QCOMPARE(w.Tested(), 5);  // stopped in the pause: no sixth LED begun
        QCOMPARE(w.Results()->rowCount(), 5);
        QCOMPARE(w.Field("totalField"), QStringLiteral("5"));

        // Closing now asks; this operator says no.
        w.fixture.Notifier().Clear();
        QVERIFY(!w.window->close());
        QCOMPARE(w.fixture.Messages(), Messages{"确定要关闭吗？"});
        QVERIFY(w.window->isVisible());
    }

    // With parameter rows on, the list holds 6 parameter rows plus the newest 1000 results, newest
    // first. For example, tested = 2600 puts LED 2600 at row 6 and LED 1601 at row 1005.
    void longRunsKeepTheNewestThousandRows() {
        OpenWindow w;
        QVERIFY(w.Ready());
        QAbstractItemModelTester results(w.Results(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        w.Action(Command::ParameterRows)->trigger();
        QTest::mouseClick(w.Button(PanelButton::ContinuousTest), Qt::LeftButton);
        // Allows up to 20 s to pass 2500 LEDs. The count read after the run stops is what the rows
        // are checked against, since more LEDs finish between this check and the stop.
        QTRY_VERIFY_WITH_TIMEOUT(w.Tested() > 2500, 20000);
        QTest::mouseClick(w.Button(PanelButton::StopTest), Qt::LeftButton);
        QTRY_VERIFY(!w.window->Testing());
        const int tested = w.Tested();
        QCOMPARE(w.Results()->rowCount(), 6 + 1000);
        QCOMPARE(Cell(w.Results(), 0, 0), QStringLiteral("V"));
        QCOMPARE(Cell(w.Results(), 6, 0), QString::number(tested));
        QCOMPARE(Cell(w.Results(), 6 + 999, 0), QString::number(tested - 999));
        QCOMPARE(w.Field("totalField"), QString::number(tested));
        // The first column can be resized by the user, while row heights stay fixed.
        QCOMPARE(w.View("resultList")->horizontalHeader()->sectionResizeMode(0),
                 QHeaderView::Interactive);
        QCOMPARE(w.View("resultList")->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);

        // A retest starts from nothing, keeps the parameter rows and holds "修改权限".
        w.fixture.Gate().HoldAtPause(3);
        QTest::mouseClick(w.Button(PanelButton::Retest), Qt::LeftButton);
        // The rights button is greyed as soon as the retest begins.
        QVERIFY(!w.window->findChild<QPushButton*>(QStringLiteral("rightsButton"))->isEnabled());
        QTRY_VERIFY(w.fixture.Gate().Holding());
        QTRY_COMPARE(w.Field("totalField"), QStringLiteral("3"));
        QCOMPARE(w.Results()->rowCount(), 6 + 3);
        QVERIFY(w.Action(Command::ParameterRows)->isChecked());
        QTest::mouseClick(w.Button(PanelButton::StopTest), Qt::LeftButton);
        w.fixture.Gate().Release();
        QTRY_VERIFY(!w.window->Testing());
        QCOMPARE(w.Tested(), 3);
    }

    void listModesAndParameterRows() {
        OpenWindow w;
        QVERIFY(w.Ready());
        QAbstractItemModelTester results(w.Results(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (int i = 0; i < 3; ++i)
            w.Action(Command::SingleTest)->trigger();
        QCOMPARE(w.Results()->rowCount(), 3);

        // Parameter rows add six label rows above the results. Three results become 9 rows, with
        // the newest, LED 3, at row 6.
        w.Action(Command::ParameterRows)->trigger();
        QCOMPARE(w.Results()->rowCount(), 9);
        QStringList labels;
        for (int row = 0; row < 6; ++row)
            labels << Cell(w.Results(), row, 0);
        QCOMPARE(labels, (QStringList{"V", "I", "Delay", "Min", "Max", "Fail"}));
        QCOMPARE(Cell(w.Results(), 6, 0), QStringLiteral("3"));

        // Single-line display: only the newest result, under the parameter rows; choosing it
        // again changes nothing.
        for (int i = 0; i < 2; ++i) {
            w.Action(Command::SingleLineDisplay)->trigger();
            QVERIFY(w.Action(Command::SingleLineDisplay)->isChecked());
            QVERIFY(!w.Action(Command::ListDisplay)->isChecked());
            QCOMPARE(w.Results()->rowCount(), 7);
            QCOMPARE(Cell(w.Results(), 6, 0), QStringLiteral("3"));
        }
        // In single-line mode a new test replaces the shown result instead of adding a row, so the
        // count stays 7.
        w.Action(Command::SingleTest)->trigger();
        QCOMPARE(w.Results()->rowCount(), 7);
        QCOMPARE(Cell(w.Results(), 6, 0), QStringLiteral("4"));

        // Back in list mode all four results return: 6 + 4 = 10 rows. Without parameter rows there
        // are 4 rows, with the oldest, LED 1, last at row 3.
        w.Action(Command::ListDisplay)->trigger();
        QCOMPARE(w.Results()->rowCount(), 10);
        w.Action(Command::ParameterRows)->trigger();
        QCOMPARE(w.Results()->rowCount(), 4);
        QCOMPARE(Cell(w.Results(), 3, 0), QStringLiteral("1"));
    }

    void clearTestDataEmptiesTheDisplays() {
        OpenWindow w;
        QVERIFY(w.Ready());
        w.Action(Command::SingleTest)->trigger();
        w.Action(Command::SingleTest)->trigger();
        w.Action(Command::ParameterRows)->trigger();
        // Clearing data also unticks parameter rows, so the list is empty rather than six label
        // rows.
        w.Action(Command::ClearTestData)->trigger();
        QCOMPARE(w.Results()->rowCount(), 0);
        QVERIFY(!w.Action(Command::ParameterRows)->isChecked());
        QCOMPARE(w.Field("totalField"), QStringLiteral("0"));
        QCOMPARE(w.Field("yieldField"), QStringLiteral("0.00%"));
        QCOMPARE(w.window->findChild<ChromaticityPlot*>()->Points().size(), size_t{0});
        const QAbstractItemModel* statistics = w.View("statisticsList")->model();
        for (int column = 1; column < statistics->columnCount(); ++column)
            QCOMPARE(Cell(statistics, 0, column), QStringLiteral("0"));
        // This is the idle start state again: retest and clearing data are off.
        Expect(w, {true, true, false, false, false, true, true, true});

        // The LED numbers start again.
        w.Action(Command::SingleTest)->trigger();
        QCOMPARE(Cell(w.Results(), 0, 0), QStringLiteral("1"));
    }

    void openingAFileThatIsNotARecipeChangesNothing_data() {
        QTest::addColumn<QByteArray>("content");  // empty: no such file
        QTest::addColumn<QString>("message");
        // A file with other content and one holding only a line break are both rejected as the
        // wrong type.
        QTest::newRow("bin file") << QByteArray("QK01   2024-5-7 9:3\r\n") << "文件类型不正确!";
        QTest::newRow("empty file") << QByteArray("\r\n") << "文件类型不正确!";
        QTest::newRow("no such file") << QByteArray() << "文件打开失败!";
    }
    // Clicks the open tool's widget rather than triggering the action, to cover the toolbar path.
    // Afterwards the recipe bytes, path, name, file bar and the one result row must all be as
    // before.
    void openingAFileThatIsNotARecipeChangesNothing() {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        OpenWindow w;
        QVERIFY(w.Ready());
        w.Action(Command::SingleTest)->trigger();
        const std::string recipeBefore = RecipeBytes(w.station().recipe);
        const fs::path pathBefore = w.station().recipePath;
        const QString bar = w.FileBarText();

        const QString file = w.fixture.FolderText() + "/other.Sta";
        if (!content.isEmpty()) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
        }
        // The answer is queued before the click because the picker pops answers in the order the
        // dialogs ask.
        w.files.answers << file;
        QTest::mouseClick(w.window->findChild<QToolBar*>()->widgetForAction(w.Tool("打开")),
                          Qt::LeftButton);
        QCOMPARE(w.fixture.Messages(), Messages{message.toStdString()});
        // The open dialog offers only .Sta files.
        QCOMPARE(w.files.asked.at(0).filter, QStringLiteral("status file (*.Sta)"));
        QCOMPARE(w.files.asked.at(0).suffix, QStringLiteral("Sta"));
        QVERIFY(RecipeBytes(w.station().recipe) == recipeBefore);
        QCOMPARE(w.station().recipePath, pathBefore);
        QCOMPARE(w.station().recipeName, std::string("Def.Sta"));
        QCOMPARE(w.FileBarText(), bar);
        QCOMPARE(w.Results()->rowCount(), 1);
    }

    void openingARecipeShowsItsPathAndEmptiesTheList() {
        OpenWindow w;
        QVERIFY(w.Ready());
        const QString copy = w.fixture.FolderText() + "/copy.Sta";
        // Saving with intFailBin 7 and then setting it to 0 means reading 7 back proves the value
        // came from the opened file.
        w.station().recipe.intFailBin = 7;
        w.files.answers << copy;
        w.Action(Command::SaveAs)->trigger();
        QVERIFY(QFile::exists(copy));
        QCOMPARE(w.station().recipeName, std::string("Def.Sta"));  // save-as keeps the path

        w.station().recipe.intFailBin = 0;
        w.Action(Command::SingleTest)->trigger();
        w.files.answers << copy;
        w.Action(Command::OpenFile)->trigger();
        QCOMPARE(w.fixture.Messages(), Messages{});
        QCOMPARE(w.station().recipe.intFailBin, 7);
        QCOMPARE(w.station().recipePath, fs::path(copy.toStdString()));
        QCOMPARE(w.station().recipeName, std::string("copy.Sta"));
        QCOMPARE(w.FileBarText(), copy);
        // Opening a recipe empties the result list, including the test run just before.
        QCOMPARE(w.Results()->rowCount(), 0);
        // The next LED is the new list's first row.
        w.Action(Command::SingleTest)->trigger();
        QCOMPARE(Cell(w.Results(), 0, 0), QStringLiteral("1"));
    }

    // New copies the system Def.Sta byte for byte to the chosen path and makes that copy current.
    // A later Save then writes the copy and leaves the system Def.Sta unchanged.
    void saveAfterNewWritesTheNewCopy() {
        OpenWindow w;
        QVERIFY(w.Ready());
        const auto defSta = ReadFileBytes(w.fixture.SystemFile("Def.Sta"));
        QVERIFY(defSta.has_value());
        const QString fresh = w.fixture.FolderText() + "/fresh.Sta";
        w.files.answers << fresh;
        w.Action(Command::NewFile)->trigger();
        QCOMPARE(ReadFileBytes(fresh.toStdString()), defSta);
        QCOMPARE(w.FileBarText(), fresh);

        w.station().recipe.intFailBin = 9;
        w.Action(Command::Save)->trigger();
        QCOMPARE(w.fixture.Messages(), Messages{});
        Recipe saved;
        // Parses the saved file back for the station's machine type, so the check reads what Save
        // wrote rather than memory.
        const auto lines = ReadGbkLines(fresh.toStdString());
        QVERIFY(lines && ReadStandardFile(*lines, w.station().settings.MachineType, saved));
        QCOMPARE(saved.intFailBin, 9);
        QCOMPARE(ReadFileBytes(w.fixture.SystemFile("Def.Sta")), defSta);
    }

    void failedSavesAreTold_data() {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("new") << Command::NewFile << "新建文件失败!";
        QTest::newRow("save as") << Command::SaveAs << "文件另存失败!";
        QTest::newRow("save") << Command::Save << "文件保存失败!";
        QTest::newRow("test results") << Command::SaveResults << "测试数据保存失败!";
    }
    // Both the recipe path and the picker's answer lie inside folders that do not exist, so Save
    // and the dialog-based commands all fail. Each shows its own message and leaves the recipe as
    // it was.
    void failedSavesAreTold() {
        QFETCH(Command, command);
        QFETCH(QString, message);
        OpenWindow w;
        QVERIFY(w.Ready());
        const QString nowhere = w.fixture.FolderText() + "/no/such/folder/file";
        w.station().recipePath = nowhere.toStdString();
        w.files.answers << nowhere;
        const std::string recipeBefore = RecipeBytes(w.station().recipe);
        w.Action(command)->trigger();
        QCOMPARE(w.fixture.Messages(), Messages{message.toStdString()});
        QVERIFY(RecipeBytes(w.station().recipe) == recipeBefore);
    }

    void testResultsAreSavedAsTheDataLog() {
        OpenWindow w;
        QVERIFY(w.Ready());
        for (int i = 0; i < 3; ++i)
            w.Action(Command::SingleTest)->trigger();
        const QString log = w.fixture.FolderText() + "/shift.Log";
        w.files.answers << log;
        w.Action(Command::SaveResults)->trigger();
        QCOMPARE(w.fixture.Messages(), Messages{});
        QCOMPARE(w.files.asked.at(0).filter, QStringLiteral("DataLog file (*.Log)"));
        const auto lines = ReadGbkLines(log.toStdString());
        QVERIFY(lines.has_value());
        // Looks for the title line of the data part; everything from it to the end belongs to that
        // part.
        const auto data = std::find(lines->begin(), lines->end(), "测试数据如下");
        QVERIFY(data != lines->end());
        QCOMPARE(lines->end() - data, 2 + 3);         // the title, the head and one line per LED
        QCOMPARE((*lines)[2].find("3,"), size_t{3});  // the total, as the panel shows it

        // "查看历史记录" hands the chosen log to the desktop.
        w.files.answers << log;
        // History takes its file from the picker and passes that path to the open-URL service as a
        // local file URL.
        w.Action(Command::History)->trigger();
        QCOMPARE(w.opened, (QList<QUrl>{QUrl::fromLocalFile(log)}));
    }

    // Layout sizes are given for a 1280 × 697 central widget and scaled by its width and height,
    // each within one pixel. For example, a board 1024 wide gives sx = 0.8, so the side panel
    // should be 170 × 0.8 = 136 px wide.
    void panelsScaleWithTheWindow() {
        OpenWindow w;
        QVERIFY(w.Ready());
        auto* board = w.window->centralWidget();
        w.window->resize(1024, 600);
        // QTRY because the resize reaches the window through the event loop.
        QTRY_COMPARE(w.window->width(), 1024);
        const double sx = board->width() / 1280.0;
        const double sy = board->height() / 697.0;
        const QRect side = w.window->findChild<SidePanel*>()->geometry();
        QVERIFY(std::abs(side.height() - 637 * sy) <= 1.0);
        QVERIFY(std::abs(side.width() - 170 * sx) <= 1.0);
        const QRect bins = w.window->findChild<QWidget*>("binStatisticsPanel")->geometry();
        QVERIFY(std::abs(bins.x() - 1060 * sx) <= 1.0);
        QVERIFY(std::abs(w.View("resultList")->horizontalHeader()->sectionSize(0) - 50 * sx) <=
                1.0);
        QVERIFY(std::abs(w.View("binStatisticsList")->horizontalHeader()->sectionSize(2) -
                         75 * sx) <= 1.0);
    }

    void closesAfterTheQuestion() {
        OpenWindow w(true);
        QVERIFY(w.Ready());
        // With the question answered yes, Exit closes the window after asking once.
        w.Action(Command::Exit)->trigger();
        QCOMPARE(w.fixture.Messages(), Messages{"确定要关闭吗？"});
        QVERIFY(!w.window->isVisible());
    }

    void screenshotAfterTwoHundredLedsOfTheDefaultLot() {
        OpenWindow w;
        QVERIFY(w.Ready());
        // Stopping while the worker is held ends the run at exactly 200 LEDs, so every screenshot
        // shows the same count.
        w.fixture.Gate().HoldAtPause(200);
        w.Action(Command::ContinuousTest)->trigger();
        QTRY_VERIFY(w.fixture.Gate().Holding());
        w.Action(Command::StopTest)->trigger();
        w.fixture.Gate().Release();
        QTRY_VERIFY(!w.window->Testing());
        QCOMPARE(w.Field("totalField"), QStringLiteral("200"));
        QTest::qWait(100);  // the plots' last repaint
        SaveScreenshot(*w.window, QStringLiteral("main_window_200_leds"));
    }
};

}  // namespace

// Runs every test slot of MainWindowTest with the given command-line arguments; the result is zero
// only when all of them pass.
int RunMainWindowTests(int argc, char** argv) {
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace led::test

#include "main_window_test.moc"
