// The enabling rules of the states the window cannot reach on its own yet: the automatic test
// and the clearing of the handler's boxes, with box tracking on and off.
#include <QtTest>

#include "ui/command_states.h"

// Lets StationActivity serve as a QTest data column. This has to be declared at global scope.
Q_DECLARE_METATYPE(led::StationActivity)

namespace led::test {
namespace {

class CommandStatesTest : public QObject {
    Q_OBJECT

  private slots:
    void handlerCommandsFollowTheModes_data() {
        QTest::addColumn<StationActivity>("activity");
        // automatic, start clearing, stop clearing, clear boxes, label settings
        QTest::addColumn<QList<bool>>("enabled");
        // The rows differ in the phase and in the third and fourth fields. The third field is set
        // only in the clearing row, and the fourth in every row but the default one.
        const StationActivity idle{};
        StationActivity tracking{TestPhase::Tested, false, false, true};
        StationActivity automatic{TestPhase::Automatic, false, false, true};
        StationActivity clearing{TestPhase::Tested, false, true, true};
        StationActivity continuous{TestPhase::Continuous, false, false, true};
        QTest::newRow("box tracking off") << idle << QList<bool>{true, false, false, false, false};
        QTest::newRow("box tracking, after a stop")
            << tracking << QList<bool>{true, true, false, true, true};
        QTest::newRow("automatic test")
            << automatic << QList<bool>{false, false, false, false, true};
        // While clearing, only stopping is offered, not starting again, and neither is the
        // automatic test.
        QTest::newRow("clearing") << clearing << QList<bool>{false, false, true, true, true};
        QTest::newRow("continuous test")
            << continuous << QList<bool>{false, true, false, true, true};
    }
    void handlerCommandsFollowTheModes() {
        QFETCH(StationActivity, activity);
        QFETCH(QList<bool>, enabled);
        // This order must match the columns named above. The loop runs for the row's five flags,
        // the same count as this array.
        const Command commands[] = {Command::AutomaticTest, Command::StartClearing,
                                    Command::StopClearing, Command::ClearBoxes,
                                    Command::LabelSettings};
        for (int i = 0; i < enabled.size(); ++i)
            QCOMPARE(CommandEnabled(commands[i], activity), enabled[i]);
    }

    // During the automatic test the rights button, the rights menu, StoreDark and TestParameters
    // are refused. The test menu stays open so that StopTest can be reached, and SaveAs remains
    // available.
    void anAutomaticTestHoldsTheRightsButtonAndTheMenus() {
        const StationActivity automatic{TestPhase::Automatic, false, false, true};
        QVERIFY(!RightsButtonEnabled(automatic));
        QVERIFY(!MenuEnabled(TopMenu::Rights, automatic));
        QVERIFY(MenuEnabled(TopMenu::Test, automatic));
        QVERIFY(CommandEnabled(Command::StopTest, automatic));
        QVERIFY(!PanelButtonEnabled(PanelButton::StoreDark, automatic));
        QVERIFY(!ToolEnabled(Command::TestParameters, automatic));
        QVERIFY(ToolEnabled(Command::SaveAs, automatic));
    }
};

}  // namespace

// Runs every slot of the test object with the given command-line arguments and returns
// QTest::qExec's result, which is zero only when all tests pass.
int RunCommandStatesTests(int argc, char** argv) {
    CommandStatesTest test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace led::test

#include "command_states_test.moc"
