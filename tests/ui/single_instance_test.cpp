// One program per station folder: a second start reaches the first and ends.
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "ui/single_instance.h"

namespace led::test {
namespace {

class SingleInstanceTest : public QObject {
    Q_OBJECT

  private slots:
    // Both objects use one folder, so the second finds the lock taken. ActivateRunning then
    // reaches the first, and QTRY waits for its signal because the signal may arrive only as the
    // event loop turns.
    void aSecondInstanceAsksTheFirstForItsWindow() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        SingleInstance first(folder.path());
        QVERIFY(first.Acquire());
        QSignalSpy activations(&first, &SingleInstance::activationRequested);

        SingleInstance second(folder.path());
        QVERIFY(!second.Acquire());
        QVERIFY(second.ActivateRunning());
        QTRY_COMPARE(activations.count(), 1);

        // Another folder is another station.
        QTemporaryDir otherFolder;
        // A second temporary folder gives a separate lock, so acquiring it succeeds while the
        // first lock is still held.
        SingleInstance other(otherFolder.path());
        QVERIFY(other.Acquire());
    }

    void theLockGoesWithItsHolder() {
        QTemporaryDir folder;
        {
            SingleInstance first(folder.path());
            QVERIFY(first.Acquire());
        }
        // The inner block has destroyed the first holder, so the same folder can be acquired
        // again.
        SingleInstance next(folder.path());
        QVERIFY(next.Acquire());
    }

    void aSecondProgramEndsWithoutAWindow() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The first program waits in its start-up dialog for the operator.
        QProcess first;
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The first start runs the gui command and sends its stderr to the test's own. The second
        // start below has no command and keeps its stderr for the check.
        first.start(QStringLiteral(LEDSTATION_BINARY),
                    {QStringLiteral("gui"), QStringLiteral("--station-dir"), folder.path(),
                     QStringLiteral("-platform"), QStringLiteral("offscreen")});
        QVERIFY(first.waitForStarted());
        // Waiting up to 20 s for the lock file ensures the first program holds the folder before
        // the second starts.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder.filePath(SingleInstance::kLockFileName)),
                                 20000);

        QProcess second;
        second.start(QStringLiteral(LEDSTATION_BINARY),
                     {QStringLiteral("--station-dir"), folder.path(), QStringLiteral("-platform"),
                      QStringLiteral("offscreen")});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(second.readAllStandardError().contains("brought to the front"),
                 "the second start did not reach the first");
        QCOMPARE(first.state(), QProcess::Running);
        // The first program never leaves its start-up dialog by itself, so it is killed.
        first.kill();
        first.waitForFinished();
    }
};

}  // namespace

int RunSingleInstanceTests(int argc, char** argv) {
    SingleInstanceTest test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace led::test

#include "single_instance_test.moc"
