/*
 * Starts the station window. The arguments are parsed before QApplication exists, so a wrong
 * option is reported even without a display; then the station folder is checked, a single instance
 * per folder is claimed, the instruments and the station are built, the init dialog is run and the
 * main window is shown. A hidden option tests a number of LEDs from the window's own commands and
 * prints how long the event loop went without a turn, the rate and the memory used. After the
 * event loop ends the notifier is closed so that the worker and polls do not wait on a message
 * box.
 */
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/station_options.h"
#include "app/verbs.h"
#include "engine/station.h"
#include "setup/box_tracking_startup.h"
#include "ui/file_picker.h"
#include "ui/init_dialog.h"
#include "ui/main_window.h"
#include "ui/qt_notifier.h"
#include "ui/responsiveness_probe.h"
#include "ui/single_instance.h"
#include "ui/station_style.h"

namespace led::app {
namespace {

// The usage text is printed with kStationOptionsUsage, for help on stdout and after a bad argument
// on stderr.
constexpr char kUsage[] =
    "usage: ledstation [gui] [--station-dir DIR] [--lot NAME] [--fast|--real-time]\n"
    "  Opens the station window on DIR (default: the working directory), which holds the\n"
    "  folder System (see ledstation init). Without hardware the station runs on the virtual\n"
    "  fixture with LEDs of the lot NAME; --real-time (default) waits as a machine does,\n"
    "  --fast lets the fixture's time pass at once. One window per station folder: a second\n"
    "  start brings the first window to the front.\n";

// realTime is set true in ParseArguments, so the virtual fixture waits as a machine does unless
// --fast is given.
struct GuiArguments {
    QString stationDir = QStringLiteral(".");
    BackendOptions backend;
    StationArguments station;
    // Hidden: starts up, tests this many LEDs in continuous mode (or automatic mode, with the
    // box window shown) and prints how long the event loop went without a turn meanwhile.
    std::optional<int> measureLeds;
    // False means continuous mode; only --measure-mode automatic sets it.
    bool measureAutomatic = false;
};

// The window's options ("--..."); Qt's own ("-platform offscreen", "-style fusion") are left to
// QApplication.
std::optional<GuiArguments> ParseArguments(const std::vector<std::string>& args) {
    GuiArguments gui;
    gui.backend.realTime = true;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        // A single-dash option belongs to Qt; a following word that does not start with a dash is
        // taken as its value and skipped too.
        if (!arg.starts_with("--") && arg.starts_with("-")) {
            if (hasValue && !args[i + 1].starts_with("-"))
                ++i;  // the Qt option's value
        } else if (arg == "--fast") {
            gui.backend.realTime = false;
        } else if (arg == "--real-time") {
            gui.backend.realTime = true;
        } else if (TakeStationArgument(args, i, gui.station)) {
        } else if (arg == "--station-dir" && hasValue) {
            gui.stationDir = QString::fromStdString(args[++i]);
        } else if (arg == "--lot" && hasValue) {
            gui.backend.lot = args[++i];
        } else if (arg == "--measure-responsiveness" && hasValue) {
            bool ok = false;
            const int leds = QString::fromStdString(args[++i]).toInt(&ok);
            if (!ok || leds < 1) {
                std::fprintf(stderr, "ledstation gui: --measure-responsiveness takes a count\n");
                return std::nullopt;
            }
            gui.measureLeds = leds;
        } else if (arg == "--measure-mode" && hasValue) {
            const std::string& mode = args[++i];
            if (mode != "continuous" && mode != "automatic") {
                std::fprintf(stderr, "ledstation gui: --measure-mode is continuous or automatic\n");
                return std::nullopt;
            }
            gui.measureAutomatic = mode == "automatic";
        } else {
            ReportUnusableArgument("gui", arg);
            return std::nullopt;
        }
    }
    return gui;
}

// The resident memory of this process, kB (0 where /proc does not tell).
long ResidentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// Runs `leds` LEDs continuously (or automatically, with the box window shown) from the window's
// own commands and prints the longest time the event loop went without a turn, the rate, and the
// memory before, halfway and after.
void MeasureResponsiveness(MainWindow& window, Station& station, int leds, bool automatic) {
    // Lives as long as the window.
    struct Measurement : QObject {
        ResponsivenessProbe probe;
        QTimer poll;
        QElapsedTimer clock;
        // The first memory reading is taken when the measurement is made, before any LED is
        // tested.
        long before = ResidentKilobytes();
        long halfway = 0;
    };
    auto* m = new Measurement;
    m->setParent(&window);
    // The tested count is checked every 5 ms.
    m->poll.setInterval(5);
    const char* mode = automatic ? "automatic" : "continuous";
    QObject::connect(&m->poll, &QTimer::timeout, &window, [&window, &station, m, leds, mode] {
        const int tested = station.cycle.Counters().Tested();
        // halfway still 0 means it has not been read yet; with 100 LEDs it is read at the first
        // poll that sees 50 tested.
        if (m->halfway == 0 && tested >= leds / 2)
            m->halfway = ResidentKilobytes();
        // While the window is testing, reaching the count sends a stop through the window's own
        // command; the report waits until testing has ended.
        if (window.Testing()) {
            if (tested >= leds)
                window.CommandAction(Command::StopTest)->trigger();
            return;
        }
        m->poll.stop();
        m->probe.Stop();
        // The rate uses the time from the start of the test to the poll that found testing over,
        // so it includes the stop.
        const double seconds = static_cast<double>(m->clock.elapsed()) / 1000.0;
        std::printf("%d LEDs in %.2f s (%.0f LEDs/s) in %s mode\n", tested, seconds,
                    seconds > 0 ? tested / seconds : 0.0, mode);
        std::printf("longest gap between event-loop turns: %.2f ms (%lld turns)\n",
                    m->probe.LongestGapMs(), m->probe.Ticks());
        std::printf("VmRSS: %ld kB before, %ld kB halfway, %ld kB after\n", m->before, m->halfway,
                    ResidentKilobytes());
        std::fflush(stdout);
        // Straight out: the close question is for the operator.
        QCoreApplication::exit(0);
    });
    // Half a second after the window appears, the clock and probe start and the test is started
    // through the same commands a user would use; automatic mode first shows the grading window.
    QTimer::singleShot(500, &window, [&window, m, automatic] {
        m->clock.start();
        m->probe.Start();
        if (automatic) {
            window.CommandAction(Command::ShowGrading)->trigger();
            window.CommandAction(Command::AutomaticTest)->trigger();
        } else {
            window.CommandAction(Command::ContinuousTest)->trigger();
        }
        m->poll.start();
    });
}

}  // namespace

int RunGui(int& argc, char** argv) {
    // The verb gui is optional: it is skipped only when it is the first argument.
    const int first = argc > 1 && std::string(argv[1]) == "gui" ? 2 : 1;
    const std::vector<std::string> args(argv + first, argv + argc);
    // Help is checked before parsing so that -h works alongside options that would otherwise be
    // rejected.
    for (const std::string& arg : args) {
        if (arg == "-h" || arg == "--help") {
            std::fputs(kUsage, stdout);
            std::fputs(kStationOptionsUsage, stdout);
            return 0;
        }
    }
    // Before QApplication, which needs a display: a mistyped option is told on any terminal.
    const std::optional<GuiArguments> gui = ParseArguments(args);
    if (!gui) {
        std::fputs(kUsage, stderr);
        std::fputs(kStationOptionsUsage, stderr);
        return 2;
    }

    // QApplication takes argc by reference and removes the Qt options it knows.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ledstation"));
    QApplication::setApplicationDisplayName(QStringLiteral("LED Station"));
    ApplyStationStyle(app);
    // A relative station folder is resolved against the working directory.
    const QDir stationDir(gui->stationDir);
    if (!stationDir.exists()) {
        std::fprintf(stderr, "ledstation: no station folder %s\n", qPrintable(gui->stationDir));
        return 2;
    }

    // The instance is keyed on the folder's absolute path, so two spellings of the same folder
    // share one window.
    SingleInstance instance(stationDir.absolutePath());
    if (!instance.Acquire()) {
        // A second start exits with 0 whether or not the first window could be reached.
        const bool reached = instance.ActivateRunning();
        std::fprintf(stderr, "ledstation: the station in %s is already open%s\n",
                     qPrintable(stationDir.absolutePath()),
                     reached ? "; its window was brought to the front" : "");
        return 0;
    }

    // On the virtual fixture a simulated handler answers the automatic test.
    BackendOptions backend = gui->backend;
    // A simulated handler is always configured so that the automatic test has something to answer
    // it on the virtual fixture.
    backend.handler = SimulatedHandlerOptions{};
    Instruments instruments = MakeInstruments(backend);
    if (!instruments) {
        std::fprintf(stderr, "ledstation: %s\n", instruments.error.c_str());
        return 2;
    }
    QtNotifier notifier;
    const StationOptions stationOptions = MakeStationOptions(gui->station, instruments);
    Station station(std::filesystem::path(stationDir.absolutePath().toStdString()),
                    std::move(instruments), notifier, stationOptions);

    // The init dialog is told whether box tracking is on before it starts.
    InitDialog init(station, WithBoxTracking(station));
    notifier.SetParentWidget(&init);
    const QMetaObject::Connection raiseInit =
        QObject::connect(&instance, &SingleInstance::activationRequested, &init, [&init] {
            init.raise();
            init.activateWindow();
        });
    // In a measurement the initialisation starts by itself, once the event loop turns.
    if (gui->measureLeds)
        QTimer::singleShot(0, &init, &InitDialog::StartInitialisation);
    // A cancelled or failed initialisation ends the program with 1 before any window is shown.
    if (!RunInitDialog(init, notifier))
        return 1;
    // From here on a second start should bring the main window to the front, not the dialog.
    QObject::disconnect(raiseInit);
    // The handler port is opened only with box tracking; a failure to open it is reported but does
    // not stop the window.
    if (station.BoxTracking())
        station.Handler().OpenHandlerPort();  // "打开COM失败!": the window opens all the same
    if (station.Devices().handler)
        station.Devices().handler->Start();

    DialogFilePicker files;
    MainWindow window(station, {files, [](const QUrl& url) { QDesktopServices::openUrl(url); }});
    notifier.SetParentWidget(&window);
    QObject::connect(&instance, &SingleInstance::activationRequested, &window,
                     &MainWindow::Activate);
    // A window that does not fit the screen's available area is shown maximized.
    const QScreen* screen = QApplication::primaryScreen();
    if (screen != nullptr && (screen->availableSize().width() <= window.width() ||
                              screen->availableSize().height() <= window.height())) {
        window.showMaximized();
    } else {
        window.show();
    }
    if (gui->measureLeds)
        MeasureResponsiveness(window, station, *gui->measureLeds, gui->measureAutomatic);
    const int code = QApplication::exec();
    // The window waits for its worker and its polls as it goes: neither may be left waiting
    // for a message box that no event loop shows any more.
    notifier.Close();
    // The notifier no longer has a window to parent its messages to once the window's event loop
    // has ended.
    notifier.SetParentWidget(nullptr);
    return code;
}

}  // namespace led::app
