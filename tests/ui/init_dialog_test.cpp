// The start-up dialog: from "开始初始化" to a ready station, and the ways it fails.
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <filesystem>

#include "station_fixture.h"
#include "ui/init_dialog.h"

namespace led::test {
namespace {

using Messages = std::vector<std::string>;

class InitDialogTest : public QObject {
    Q_OBJECT

    static QProgressBar* Bar(InitDialog& dialog) {
        // findChild looks the bar up by object name and returns null if the dialog has none.
        return dialog.findChild<QProgressBar*>(QStringLiteral("progressBar"));
    }

    // Runs the dialog as the program does, with the operator pressing `button` once it shows.
    static bool RunPressing(InitDialog& dialog, RecordingNotifier& notifier, QPushButton* button) {
        // A zero-delay timer fires only once control is back in an event loop, so the click lands
        // after RunInitDialog has started instead of before it.
        QTimer::singleShot(0, button, [button] { QTest::mouseClick(button, Qt::LeftButton); });
        return RunInitDialog(dialog, notifier);
    }

  private slots:
    // Before Start is pressed, the bar sits at 1 of 0..100, and MachineType 0 shows the settings
    // are untouched. Pressing Return must not trigger either button as a default.
    void waitsForTheOperatorWithTheBarAtOne() {
        StationFixture fixture;
        QVERIFY(fixture.Ready());
        InitDialog dialog(fixture.MakeStation());
        dialog.show();
        QCOMPARE(dialog.StartButton()->text(), QStringLiteral("开始初始化"));
        QCOMPARE(dialog.CancelButton()->text(), QStringLiteral("取    消"));
        QCOMPARE(Bar(dialog)->minimum(), 0);
        QCOMPARE(Bar(dialog)->maximum(), 100);
        QCOMPARE(Bar(dialog)->value(), 1);
        // Enter neither starts nor cancels.
        QTest::keyClick(&dialog, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QCOMPARE(Bar(dialog)->value(), 1);
        QCOMPARE(fixture.Get().settings.MachineType, 0);  // nothing loaded yet
        SaveScreenshot(dialog, QStringLiteral("init_dialog"));
    }

    void startsUpTheStationStepByStep() {
        StationFixture fixture;
        QVERIFY(fixture.Ready());
        Station& station = fixture.MakeStation();
        InitDialog dialog(station);
        QList<int> progress;
        QStringList statuses;
        auto* status = dialog.findChild<QLabel*>(QStringLiteral("statusLine"));
        // Each change of the bar records its new value along with the status text shown at that
        // moment. A screenshot is taken midway, at 60.
        connect(Bar(dialog), &QProgressBar::valueChanged, this, [&](int value) {
            progress << value;
            statuses << status->text();
            if (value == 60)
                SaveScreenshot(dialog, QStringLiteral("init_dialog_running"));
        });
        QVERIFY(RunPressing(dialog, fixture.Notifier(), dialog.StartButton()));
        QVERIFY(dialog.Succeeded());
        QVERIFY(!dialog.Cancelled());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(fixture.Messages(), Messages{});
        // The initial value of 1 is not recorded because only changes are seen. The bar rises in
        // steps of 10 up to 60 and then jumps to 100.
        QCOMPARE(progress, (QList<int>{10, 20, 30, 40, 50, 60, 100}));
        QCOMPARE(statuses.first(), QStringLiteral("初始化:电气检测..."));
        QCOMPARE(statuses.last(), QStringLiteral("初始化:光谱仪检测..."));
        QVERIFY(station.settings.MachineType > 0);
        // A successful start-up leaves the station loaded, with MachineType set and the default
        // recipe named.
        QCOMPARE(station.recipeName, std::string("Def.Sta"));
    }

    // Removing one system file makes its step fail. The operator is told of that file and then of
    // the overall failure, in that order.
    void failsWithTheMessageOfTheStepThatStopped_data() {
        QTest::addColumn<QString>("missingFile");
        QTest::addColumn<Messages>("expected");
        QTest::newRow("no System.sys")
            << "System.sys" << Messages{"文件System.sys打开失败!", "初始化失败!"};
        QTest::newRow("no Calibration.Spm")
            << "Calibration.Spm" << Messages{"文件Calibration.Spm打开失败!", "初始化失败!"};
    }
    void failsWithTheMessageOfTheStepThatStopped() {
        QFETCH(QString, missingFile);
        QFETCH(Messages, expected);
        StationFixture fixture;
        QVERIFY(fixture.Ready());
        // remove returns false when the file did not exist, so this also checks that the fixture
        // had created it.
        QVERIFY(std::filesystem::remove(fixture.SystemFile(missingFile.toUtf8().constData())));
        InitDialog dialog(fixture.MakeStation());
        QVERIFY(!RunPressing(dialog, fixture.Notifier(), dialog.StartButton()));
        QVERIFY(!dialog.Succeeded());
        QVERIFY(!dialog.Cancelled());
        QCOMPARE(fixture.Messages(), expected);
    }

    // A missing dark file gives only its own message, and start-up still succeeds.
    void aMissingDarkFileIsToldAndPassedOver() {
        StationFixture fixture;
        QVERIFY(fixture.Ready());
        QVERIFY(std::filesystem::remove(fixture.SystemFile("CalDark.Dat")));
        InitDialog dialog(fixture.MakeStation());
        QVERIFY(RunPressing(dialog, fixture.Notifier(), dialog.StartButton()));
        QCOMPARE(fixture.Messages(), Messages{"文件CalDark.Dat打开失败!"});
    }

    // Cancelling before the start returns false without any message, and MachineType stays 0.
    void cancelEndsWithoutTheFailureMessage() {
        StationFixture fixture;
        QVERIFY(fixture.Ready());
        Station& station = fixture.MakeStation();
        InitDialog dialog(station);
        QVERIFY(!RunPressing(dialog, fixture.Notifier(), dialog.CancelButton()));
        QVERIFY(dialog.Cancelled());
        QCOMPARE(fixture.Messages(), Messages{});
        QCOMPARE(station.settings.MachineType, 0);  // no step ran
    }

    void cancelDuringTheRunStopsAfterTheStepInHand() {
        StationFixture fixture;
        QVERIFY(fixture.Ready());
        InitDialog dialog(fixture.MakeStation());
        // Cancel is clicked as soon as the bar reaches 20.
        connect(Bar(dialog), &QProgressBar::valueChanged, &dialog, [&dialog](int value) {
            if (value == 20)
                dialog.CancelButton()->click();
        });
        QVERIFY(!RunPressing(dialog, fixture.Notifier(), dialog.StartButton()));
        QVERIFY(dialog.Cancelled());
        // The bar never passes 20, so no later step begins, and no failure message follows the
        // cancel.
        QCOMPARE(Bar(dialog)->value(), 20);
        QCOMPARE(fixture.Messages(), Messages{});
    }
};

}  // namespace

// Runs every slot of the test object with the given command-line arguments and returns
// QTest::qExec's result, which is zero only when all tests pass.
int RunInitDialogTests(int argc, char** argv) {
    InitDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace led::test

#include "init_dialog_test.moc"
