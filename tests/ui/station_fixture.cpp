/*
 * Builds stations for tests. The constructor runs the binary's init command on a temporary folder.
 * MakeStation assembles the instruments, with the smu behind a gate and an optional simulated
 * handler, and StartUp runs the start-up sequence on that station without a dialog.
 */
#include "station_fixture.h"

#include <QDir>
#include <QProcess>
#include <QWidget>
#include <QtTest>

#include "setup/box_tracking_startup.h"
#include "setup/startup.h"

namespace led::test {

StationFixture::StationFixture(bool confirmAnswer) : notifier_(confirmAnswer) {
    // Without a usable temporary folder, ready_ stays false and no init runs.
    if (!dir_.isValid())
        return;
    QProcess init;
    init.start(QStringLiteral(LEDSTATION_BINARY), {QStringLiteral("init"), dir_.path()});
    // The fixture is ready only when init ends within 60 s, normally and with exit code 0; a crash
    // or a timeout counts as failure.
    ready_ = init.waitForFinished(60000) && init.exitStatus() == QProcess::NormalExit &&
             init.exitCode() == 0;
    if (!ready_)
        qWarning("ledstation init failed: %s", init.readAllStandardError().constData());
}

std::filesystem::path StationFixture::Folder() const {
    return std::filesystem::path(dir_.path().toStdString());
}

std::filesystem::path StationFixture::SystemFile(const char* name) const {
    return Folder() / "System" / name;
}

Station& StationFixture::MakeStation(const std::optional<HandlerSetup>& handler) {
    BackendOptions backend;
    StationOptions options;
    if (handler) {
        backend.handler = handler->machine;
        options.boxTracking = handler->boxTracking;
    }
    Instruments instruments = MakeInstruments(backend);
    if (handler) {
        // An empty serialPath falls back to the device path of the instruments' own handler.
        options.handlerPort = handler->serialPath.empty() ? instruments.handler->SerialDevicePath()
                                                          : handler->serialPath;
    }
    auto gate = std::make_unique<GatedSmu>(std::move(instruments.smu));
    // The raw pointer is kept before ownership moves into instruments and then into the station,
    // so Gate stays usable while station_ lives. A second MakeStation call replaces both.
    gate_ = gate.get();
    instruments.smu = std::move(gate);
    station_ = std::make_unique<Station>(Folder(), std::move(instruments), notifier_, options);
    return *station_;
}

bool StationFixture::StartUp(const std::optional<HandlerSetup>& handler) {
    SilentStartupView view;
    Station& station = MakeStation(handler);
    return StartupSequence(station, WithBoxTracking(station)).Run(view);
}

void SaveScreenshot(QWidget& widget, const QString& name) {
    const QString folder = QStringLiteral(LEDSTATION_SCREENSHOT_DIR);
    // QVERIFY returns from this function on failure, so nothing is saved without the folder.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(widget.grab().save(folder + "/" + name + ".png"));
}

}  // namespace led::test
