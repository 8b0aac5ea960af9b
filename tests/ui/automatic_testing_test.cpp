// The automatic test and the handler's commands in the main window, against the fixture's
// simulated sorting machine: a run from the side panel with and without box tracking, clearing
// and automatic testing excluding each other, clearing without the serial line, a message from
// the worker, a failed serial read, the box window, and screenshots of both windows.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#include <QAbstractItemModelTester>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "station_fixture.h"
#include "ui/box_window.h"
#include "ui/file_bar.h"
#include "ui/main_window.h"
#include "ui/side_panel.h"

namespace led::test {
namespace {

using Messages = std::vector<std::string>;

// The far end of a pseudo-terminal that never answers; closing it makes the station's reads
// fail.
class SilentPty {
  public:
    SilentPty() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            slavePath_ = ::ptsname(master_);
    }
    ~SilentPty() { CloseMaster(); }
    const std::string& SlavePath() const { return slavePath_; }
    void CloseMaster() {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

  private:
    int master_ = -1;
    std::string slavePath_;
};

// A started station with the simulated sorting machine feeding LEDs, and its main window shown.
struct HandlerWindow {
    explicit HandlerWindow(const HandlerSetup& setup, bool openPort = true) {
        if (!fixture.Ready() || !fixture.StartUp(setup))
            return;
        if (setup.boxTracking && openPort && !station().Handler().OpenHandlerPort())
            return;
        window = std::make_unique<MainWindow>(station(), MainWindowServices{files, {}});
        window->show();
        Machine().Start();
    }
    // A test that failed with the worker in the gate must not wait for it for ever.
    ~HandlerWindow() {
        if (window)
            fixture.Gate().Release();
    }

    bool Ready() const { return window && QTest::qWaitForWindowExposed(window.get()); }
    Station& station() { return fixture.Get(); }
    SimulatedHandler& Machine() { return *station().Devices().handler; }

    QAction* Action(Command command) const { return window->CommandAction(command); }
    bool Enabled(Command command) const { return Action(command)->isEnabled(); }
    QPushButton* Button(PanelButton button) const {
        return window->findChild<SidePanel*>()->Button(button);
    }
    void Click(PanelButton button) const { QTest::mouseClick(Button(button), Qt::LeftButton); }
    QString Field(const char* name) const {
        return window->findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    QAbstractItemModel* List(const char* name) const {
        return window->findChild<QTableView*>(QString::fromLatin1(name))->model();
    }
    BoxWindow& Boxes() const { return *window->BoxesWindow(); }
    QAbstractItemModel* BoxList(const char* name) const {
        return Boxes().findChild<QTableView*>(QString::fromLatin1(name))->model();
    }
    int Tested() { return station().cycle.Counters().Tested(); }
    Messages Said() const { return fixture.Messages(); }

    StationFixture fixture;
    ScriptedFilePicker files;
    std::unique_ptr<MainWindow> window;
};

QString Cell(const QAbstractItemModel* model, int row, int column) {
    return model->index(row, column).data().toString();
}

// Each tested LED's bin by its number, from the result list (newest first).
std::map<int, int> BinsByLed(const QAbstractItemModel* results) {
    std::map<int, int> bins;
    const int binColumn = results->columnCount() - 2;
    for (int row = 0; row < results->rowCount(); ++row)
        bins[Cell(results, row, 0).toInt()] = Cell(results, row, binColumn).toInt();
    return bins;
}

class AutomaticTestingTest : public QObject {
    Q_OBJECT

    // The commands of the handler and of testing that the automatic test changes.
    static void ExpectAutomaticRunning(const HandlerWindow& w) {
        QVERIFY(w.window->Testing());
        QVERIFY(w.Action(Command::AutomaticTest)->isChecked());
        for (const Command command :
             {Command::SingleTest, Command::ContinuousTest, Command::AutomaticTest, Command::Retest,
              Command::KeepLight, Command::ClearTestData, Command::StartClearing,
              Command::ClearBoxes, Command::StopClearing})
            QVERIFY2(!w.Enabled(command), MenuItemOf(command).text);
        QVERIFY(w.Enabled(Command::StopTest));
        for (const TopMenu menu : {TopMenu::File, TopMenu::Settings, TopMenu::Rights})
            QVERIFY(!w.window->Menu(menu)->menuAction()->isEnabled());
        for (int i = 0; i < SidePanel::kButtons; ++i) {
            const auto button = static_cast<PanelButton>(i);
            QCOMPARE(w.Button(button)->isEnabled(), button == PanelButton::StopTest);
        }
        QVERIFY(!w.window->findChild<QPushButton*>(QStringLiteral("rightsButton"))->isEnabled());
        QVERIFY(!w.Boxes().StartClearingButton()->isEnabled());
        QVERIFY(!w.Boxes().StopClearingButton()->isEnabled());
    }

    // After a stop: testing and, with box tracking, the handler's commands are back.
    static void ExpectStopped(const HandlerWindow& w, bool boxTracking) {
        QVERIFY(!w.window->Testing());
        QVERIFY(!w.Action(Command::AutomaticTest)->isChecked());
        for (const Command command :
             {Command::SingleTest, Command::ContinuousTest, Command::AutomaticTest, Command::Retest,
              Command::KeepLight, Command::ClearTestData})
            QVERIFY2(w.Enabled(command), MenuItemOf(command).text);
        QVERIFY(!w.Enabled(Command::StopTest));
        QCOMPARE(w.Enabled(Command::StartClearing), boxTracking);
        QCOMPARE(w.Enabled(Command::ClearBoxes), boxTracking);
        QVERIFY(!w.Enabled(Command::StopClearing));
        QCOMPARE(w.Boxes().StartClearingButton()->isEnabled(), boxTracking);
        QVERIFY(w.window->Menu(TopMenu::File)->menuAction()->isEnabled());
        QVERIFY(w.window->findChild<QPushButton*>(QStringLiteral("rightsButton"))->isEnabled());
    }

    static void ExpectClearingMenus(const HandlerWindow& w, bool clearing) {
        QCOMPARE(w.Enabled(Command::StartClearing), !clearing);
        QCOMPARE(w.Enabled(Command::AutomaticTest), !clearing);
        QCOMPARE(w.Enabled(Command::StopClearing), clearing);
        QCOMPARE(w.Boxes().StartClearingButton()->isEnabled(), !clearing);
        QCOMPARE(w.Boxes().StopClearingButton()->isEnabled(), clearing);
    }

  private slots:
    void automaticRunFromTheSidePanel_data() {
        QTest::addColumn<bool>("boxTracking");
        QTest::newRow("box tracking") << true;
        QTest::newRow("box is bin") << false;
    }
    void automaticRunFromTheSidePanel() {
        QFETCH(bool, boxTracking);
        constexpr int kInHand = 12;
        HandlerWindow w({.boxTracking = boxTracking, .machine = {.countReportEvery = 5}});
        QVERIFY(w.Ready());
        QAbstractItemModelTester boxes(w.BoxList("boxList"),
                                       QAbstractItemModelTester::FailureReportingMode::QtTest);
        w.Action(Command::ShowGrading)->trigger();
        QVERIFY(w.Boxes().isVisible());
        QCOMPARE(w.window->findChild<QWidget*>(QStringLiteral("handlerFields"))
                     ->isVisibleTo(w.window.get()),
                 boxTracking);
        w.fixture.Gate().HoldAtTestDone(kInHand);

        w.Click(PanelButton::AutomaticTest);
        ExpectAutomaticRunning(w);
        // The twelfth LED in hand: its box code is out, its test-done byte held back.
        QTRY_VERIFY_WITH_TIMEOUT(w.fixture.Gate().Holding(), 20000);
        QTRY_COMPARE(w.Field("totalField"), QString::number(kInHand - 1));
        ExpectAutomaticRunning(w);

        w.Click(PanelButton::StopTest);
        QVERIFY(!w.Action(Command::AutomaticTest)->isChecked());
        QVERIFY(w.window->Testing());
        QVERIFY(!w.Button(PanelButton::StopTest)->isEnabled());
        w.fixture.Gate().Release();
        QTRY_VERIFY(!w.window->Testing());
        ExpectStopped(w, boxTracking);
        // The LED in hand was finished and handed over; no other was begun.
        QCOMPARE(w.Tested(), kInHand);
        QCOMPARE(w.Field("totalField"), QString::number(kInHand));
        QVERIFY(w.Machine().WaitForLeds(kInHand, std::chrono::milliseconds(5000)));
        const std::vector<HandledLed> handled = w.Machine().Leds();
        QCOMPARE(handled.size(), size_t{kInHand});
        QVERIFY(!w.station().Handler().AutomaticRunning());

        // Every box the machine was told, with the LEDs' bins.
        const std::map<int, int> bins = BinsByLed(w.List("resultList"));
        QCOMPARE(bins.size(), size_t{kInHand});
        std::map<int, int> countByBox;
        std::map<int, std::set<int>> binsByBox;
        for (int led = 0; led < kInHand; ++led) {
            const int box = handled[static_cast<size_t>(led)].box;
            const int bin = bins.at(led + 1);
            if (!boxTracking)
                QCOMPARE(box, bin);
            ++countByBox[box];
            binsByBox[box].insert(bin);
        }
        if (!boxTracking)
            return;

        // The box window shows the boxes the run filled, one bin each.
        QTRY_COMPARE(Cell(w.BoxList("boxList"), handled[0].box, 1),
                     QString::number(countByBox[handled[0].box]));
        const QAbstractItemModel* boxList = w.BoxList("boxList");
        QCOMPARE(boxList->rowCount(), w.station().settings.MachineType);
        const BoxBookView view = w.station().Boxes().View();
        for (int box = 0; box < boxList->rowCount(); ++box) {
            const auto filled = countByBox.find(box);
            if (filled == countByBox.end()) {
                QCOMPARE(Cell(boxList, box, 1), QString());
                QCOMPARE(Cell(boxList, box, 2), QString());
                continue;
            }
            QCOMPARE(binsByBox[box].size(), size_t{1});
            QCOMPARE(Cell(boxList, box, 1), QString::number(filled->second));
            QCOMPARE(Cell(boxList, box, 2), QString::number(*binsByBox[box].begin()));
            QCOMPARE(view.boxes[box].count, filled->second);
            QCOMPARE(Cell(w.BoxList("boxCountList"), box, 1), QString::number(filled->second));
        }
        // The newest LED is on claw 0, the one before on claw 1.
        QCOMPARE(Cell(w.BoxList("carrierList"), 0, 1), QString::number(handled.back().box));
        QCOMPARE(Cell(w.BoxList("carrierList"), 1, 1), QString::number(handled[kInHand - 2].box));

        // "清空料盒数据" empties the list at once.
        w.Action(Command::ClearBoxes)->trigger();
        for (int box = 0; box < boxList->rowCount(); ++box)
            QCOMPARE(Cell(boxList, box, 1), QString());
        QCOMPARE(w.station().Boxes().View().boxes[handled[0].box].count, 0);
    }

    void clearingAndAutomaticTestingExcludeEachOther() {
        HandlerWindow w({.machine = {.countReportEvery = 0}});
        QVERIFY(w.Ready());
        w.Action(Command::ShowGrading)->trigger();

        QTest::mouseClick(w.Boxes().StartClearingButton(), Qt::LeftButton);
        ExpectClearingMenus(w, true);
        QTRY_VERIFY(w.station().Handler().Clearing());
        QVERIFY(w.Machine().Clearing());
        // The handler's count report that started clearing shows in the box window.
        QTRY_VERIFY(w.Boxes()
                        .findChild<QPlainTextEdit*>(QStringLiteral("clearingReportField"))
                        ->toPlainText()
                        .startsWith(QStringLiteral("FBCD")));

        // The side panel's button stays usable; the link refuses.
        w.Click(PanelButton::AutomaticTest);
        QCOMPARE(w.Said(), Messages{"请先停止手动清料!"});
        QVERIFY(!w.window->Testing());
        QVERIFY(!w.Action(Command::AutomaticTest)->isChecked());
        ExpectClearingMenus(w, true);

        w.Action(Command::StopClearing)->trigger();
        QTRY_VERIFY(!w.station().Handler().Clearing());
        QTRY_VERIFY(w.Enabled(Command::StartClearing));
        ExpectClearingMenus(w, false);
        QTRY_VERIFY(!w.Machine().Clearing());

        w.Click(PanelButton::AutomaticTest);
        ExpectAutomaticRunning(w);
        // A click that reaches the window as the run begins: the link refuses and nothing
        // changes.
        emit w.Boxes().startClearingClicked();
        QTRY_COMPARE(w.Said(), (Messages{"请先停止手动清料!", "请先停止自动测试!"}));
        ExpectAutomaticRunning(w);
        QVERIFY(!w.station().Handler().Clearing());
        w.Click(PanelButton::StopTest);
        QTRY_VERIFY(!w.window->Testing());
        ExpectStopped(w, true);
    }

    void clearingWithoutTheSerialLineStopsAgain() {
        HandlerWindow w({.machine = {}}, /*openPort=*/false);
        QVERIFY(w.Ready());
        w.Action(Command::StartClearing)->trigger();
        QTRY_COMPARE(w.Said(), Messages{"数据异常!"});
        QTRY_VERIFY(w.Enabled(Command::StartClearing));
        ExpectClearingMenus(w, false);
        QVERIFY(!w.station().Handler().Clearing());
        // The menus are free again: an automatic run may start.
        w.Action(Command::AutomaticTest)->trigger();
        QVERIFY(w.window->Testing());
        w.Action(Command::StopTest)->trigger();
        QTRY_VERIFY(!w.window->Testing());
    }

    void aMessageFromTheWorkerReachesTheOperatorAndTheRunGoesOn() {
        HandlerWindow w({.machine = {}});
        QVERIFY(w.Ready());
        // Bin.binmap must be there to be saved.
        std::filesystem::remove(w.fixture.SystemFile("Bin.binmap"));
        w.Click(PanelButton::AutomaticTest);
        QTRY_COMPARE(w.Said(), Messages{"文件保存失败!"});
        const int toldAt = w.Tested();
        QTRY_VERIFY_WITH_TIMEOUT(w.Tested() >= toldAt + 20, 20000);
        QVERIFY(w.window->Testing());
        w.Click(PanelButton::StopTest);
        QTRY_VERIFY(!w.window->Testing());
        QCOMPARE(w.Said(), Messages{"文件保存失败!"});  // once per run
    }

    void aFailedSerialReadEndsTheProgramWithoutTheQuestion() {
        SilentPty pty;
        QVERIFY(!pty.SlavePath().empty());
        HandlerWindow w({.serialPath = pty.SlavePath()});
        QVERIFY(w.Ready());
        pty.CloseMaster();
        w.Action(Command::StartClearing)->trigger();
        QTRY_VERIFY(!w.window->isVisible());
        QCOMPARE(w.Said(), Messages{"读串口失败!,点击确定关闭程序"});
    }

    void screenshotsDuringAnAutomaticRunWithBoxTracking() {
        // Small boxes, so that some are full and closed within the run.
        HandlerWindow w({.machine = {.fullCount = 4, .countReportEvery = 10}});
        QVERIFY(w.Ready());
        w.Action(Command::ShowGrading)->trigger();
        w.fixture.Gate().HoldAtTestDone(150);
        w.Click(PanelButton::AutomaticTest);
        QTRY_VERIFY_WITH_TIMEOUT(w.fixture.Gate().Holding(), 30000);
        QTRY_VERIFY(!w.window->findChild<FileBar*>()->NoteText().isEmpty());
        QVERIFY(w.window->findChild<FileBar*>()->NoteText().startsWith(QStringLiteral("料盒 ")));
        QTRY_COMPARE(w.Field("totalField"), QStringLiteral("149"));
        QTest::qWait(250);  // the plots' and the box window's last refresh
        SaveScreenshot(*w.window, QStringLiteral("main_window_automatic"));
        SaveScreenshot(w.Boxes(), QStringLiteral("box_window"));
        w.Click(PanelButton::StopTest);
        w.fixture.Gate().Release();
        QTRY_VERIFY(!w.window->Testing());
    }
};

}  // namespace

int RunAutomaticTestingTests(int argc, char** argv) {
    AutomaticTestingTest test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace led::test

#include "automatic_testing_test.moc"
