/*
 * Implements run. It parses the options, builds the instruments and a Station in the given folder,
 * runs the startup sequence, and then tests LEDs through a TestRunner in one of four modes. Single
 * mode calls RunSingle on the calling thread. Continuous and retest start the runner's worker and
 * poll it every 250 ms, and automatic mode reports to an AutomaticRunLog paced by the simulated
 * handler. A SIGINT handler only sets a flag that each loop checks. Afterwards a summary,
 * optionally the handler timing, and, with --log, the data log from the ResultBook are written.
 */
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/automatic_run.h"
#include "app/run_listener.h"
#include "app/station_options.h"
#include "app/verbs.h"
#include "common/notifier.h"
#include "common/save_time.h"
#include "engine/result_book.h"
#include "engine/station.h"
#include "engine/test_runner.h"
#include "handler/handler_poll_loop.h"
#include "reports/data_log.h"
#include "setup/box_tracking_startup.h"
#include "setup/startup.h"

namespace led::app {
namespace {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

constexpr char kUsage[] =
    "usage: ledstation run [--station-dir DIR] [--mode single|continuous|retest|auto] [--count N]\n"
    "                      [--lot NAME] [--fast|--real-time] [--seed S] [--same-led] [--log FILE]\n"
    "                      [--box-tracking] [--handler-port PATH] [--full-count N]\n"
    "                      [--undo-share F] [--handler-timing]\n"
    "  Starts the station in DIR (default: the working directory) on the virtual fixture as the\n"
    "  program does, tests N LEDs (default 1 single, 1000 otherwise) and prints a summary.\n"
    "  --fast (default) lets the fixture's time pass at once; --real-time waits as a machine\n"
    "  does. --log writes the test data log. Ctrl-C stops after the LED in hand.\n"
    "  --mode auto tests the LEDs that the fixture's simulated handler brings, paced by its\n"
    "  start requests; the handler reports N as its full-box count (--full-count, default 1000)\n"
    "  and calls back the share F of the drops it may (--undo-share, default 0).\n"
    "  --handler-timing prints when the box codes reached the handler against when they were\n"
    "  due (meaningful with --real-time).\n";

// The run options come first, followed by the station options' own usage text.
void PrintUsage(FILE* out) {
    std::fputs(kUsage, out);
    std::fputs(kStationOptionsUsage, out);
}

// The sleep between progress updates in the polling loops. Single mode instead redraws once at
// least this much time has passed since the last update.
constexpr auto kProgressInterval = std::chrono::milliseconds(250);
// After the last LED the automatic run goes on polling the handler until its full boxes are
// closed, at most this long.
constexpr auto kBoxClosingWait = std::chrono::seconds(3);

enum class Mode { Single, Continuous, Retest, Automatic };

// The parsed options. count stays empty unless given, so that RunRun can default it to 1 for
// single mode and 1000 otherwise. handler is copied into backend only in automatic mode.
struct RunArguments {
    fs::path stationDir = ".";
    Mode mode = Mode::Continuous;
    std::optional<int> count;
    BackendOptions backend;
    std::optional<fs::path> log;
    StationArguments station;
    SimulatedHandlerOptions handler;
    bool handlerTiming = false;
};

// Accepts plain digits only, at most 18 of them, so stoll cannot overflow because 18 digits stay
// below 9.22e18. Signs and blanks are refused, so "-5" and " 5" give nullopt.
std::optional<long long> WholeNumber(const std::string& text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 18) {
        return std::nullopt;
    }
    return std::stoll(text);
}

// nullopt, with the reason printed, when the arguments are not understood.
std::optional<RunArguments> ParseArguments(const std::vector<std::string>& args) {
    RunArguments run;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Consumes the next argument by advancing i. When the option is the last argument it
        // returns nullptr, every valued branch fails, and the final else reports the option as
        // unusable.
        const auto value = [&]() -> const std::string* {
            return i + 1 < args.size() ? &args[++i] : nullptr;
        };
        const std::string* text = nullptr;
        if (arg == "--fast") {
            run.backend.realTime = false;
        } else if (arg == "--real-time") {
            run.backend.realTime = true;
        } else if (arg == "--same-led") {
            run.backend.keepSameLed = true;
        } else if (arg == "--handler-timing") {
            run.handlerTiming = true;
        } else if (TakeStationArgument(args, i, run.station)) {
        } else if (arg == "--station-dir" && (text = value())) {
            run.stationDir = *text;
        } else if (arg == "--lot" && (text = value())) {
            run.backend.lot = *text;
        } else if (arg == "--log" && (text = value())) {
            run.log = *text;
        } else if (arg == "--mode" && (text = value())) {
            if (*text == "single") {
                run.mode = Mode::Single;
            } else if (*text == "continuous") {
                run.mode = Mode::Continuous;
            } else if (*text == "retest") {
                run.mode = Mode::Retest;
            } else if (*text == "auto") {
                run.mode = Mode::Automatic;
            } else {
                std::fprintf(stderr, "ledstation run: unknown mode '%s'\n", text->c_str());
                return std::nullopt;
            }
        } else if (arg == "--count" && (text = value())) {
            const std::optional<long long> n = WholeNumber(*text);
            // The upper bound keeps the value within int before the cast.
            if (!n || *n < 1 || *n > 1'000'000'000) {
                std::fprintf(stderr, "ledstation run: --count takes 1 to 1000000000\n");
                return std::nullopt;
            }
            run.count = static_cast<int>(*n);
        } else if (arg == "--seed" && (text = value())) {
            const std::optional<long long> n = WholeNumber(*text);
            if (!n) {
                std::fprintf(stderr, "ledstation run: --seed takes a whole number\n");
                return std::nullopt;
            }
            // WholeNumber refuses a sign, so seeds are 0 to 18-digit values and never negative.
            run.backend.seed = static_cast<uint64_t>(*n);
        } else if (arg == "--full-count" && (text = value())) {
            const std::optional<long long> n = WholeNumber(*text);
            if (!n || *n < 1 || *n > 0xFFFF) {
                std::fprintf(stderr, "ledstation run: --full-count takes 1 to 65535\n");
                return std::nullopt;
            }
            run.handler.fullCount = static_cast<int>(*n);
        } else if (arg == "--undo-share" && (text = value())) {
            char* end = nullptr;
            const double share = std::strtod(text->c_str(), &end);
            // The empty check and the *end check require strtod to consume the whole text. The
            // negated range test also rejects NaN: "nan" parses, but share >= 0.0 is false.
            if (text->empty() || *end != '\0' || !(share >= 0.0 && share <= 1.0)) {
                std::fprintf(stderr, "ledstation run: --undo-share takes 0 to 1\n");
                return std::nullopt;
            }
            run.handler.undoShare = share;
        } else {
            ReportUnusableArgument("run", arg);
            return std::nullopt;
        }
    }
    return run;
}

// Ctrl-C asks the run to stop after the LED in hand; the log is still written.
std::atomic<bool> stopRequested{false};
// Ensures the store made inside the signal handler is lock-free.
static_assert(std::atomic<bool>::is_always_lock_free);

// Has C linkage because it is passed to std::signal.
extern "C" void RequestStop(int) {
    stopRequested.store(true);
}

// One line on stderr, rewritten in place, while stderr is a terminal.
class ProgressLine {
  public:
    // Progress is shown only on a terminal, so redirected stderr gets no carriage-return updates.
    ProgressLine() : shown_(::isatty(STDERR_FILENO) == 1) {}

    // The rate is LEDs tested per wall-clock second, and the yield is good LEDs as a percentage of
    // those tested. A negative speed means none, and it is then left out. "\033[K" erases the
    // leftover characters of an earlier, longer line.
    void Show(const TestCounters& counters, double seconds, int speed) {
        if (!shown_)
            return;
        const int tested = counters.Tested();
        const double yield = tested == 0 ? 0.0 : counters.Good() * 100.0 / tested;
        std::fprintf(stderr, "\r%d tested, %.0f LEDs/s, yield %.2f%%", tested,
                     seconds > 0.0 ? tested / seconds : 0.0, yield);
        if (speed >= 0)
            std::fprintf(stderr, ", speed %d K/h", speed);
        std::fprintf(stderr, "\033[K");
        std::fflush(stderr);
        written_ = true;
    }
    // Ends the rewritten line with a newline, so that later output starts on a line of its own.
    void End() {
        if (written_)
            std::fprintf(stderr, "\n");
    }
    // Makes room for a line of its own on the terminal.
    void Clear() {
        if (written_) {
            std::fprintf(stderr, "\r\033[K");
            std::fflush(stderr);
        }
    }

  private:
    bool shown_;
    bool written_ = false;
};

double SecondsSince(steady_clock::time_point start) {
    return std::chrono::duration<double>(steady_clock::now() - start).count();
}

// Takes only the boxes not printed before. The progress line is blanked first so that box lines do
// not run into it, and the next Show redraws it below them.
void PrintClosedBoxes(AutomaticRunLog& log, ProgressLine& progress) {
    const std::vector<ClosedBox> closed = log.TakeNewClosedBoxes();
    if (closed.empty())
        return;
    progress.Clear();
    for (const ClosedBox& box : closed)
        std::printf("料盒 %d 已满: BIN %d, 数量 %d\n", box.box, box.bin, box.quantity);
    std::fflush(stdout);
}

// Whether the handler still holds a full box that the station is yet to close.
bool FullBoxLeft(const SimulatedHandler& handler, int fullCount) {
    const std::array<int, kHandlerBoxes> counts = handler.BoxCounts();
    return std::any_of(counts.begin(), counts.end(), [&](int n) { return n >= fullCount; });
}

// The automatic test: the worker takes the handler's requests while a thread of its own runs
// the start and status polls every 1 ms. The run ends when `count` LEDs are tested and, with
// box tracking, the handler's full boxes are closed (or after a while), or on Ctrl-C. Returns
// the seconds from the start to the last LED.
double RunAutomatic(Station& station, TestRunner& runner, AutomaticRunLog& log, int count,
                    int fullCount, ProgressLine& progress, const TestCounters& counters,
                    const RunListener& listener) {
    const steady_clock::time_point start = steady_clock::now();
    HandlerLink& link = station.Handler();
    // Registered before the run starts, so boxes closed during the run reach the log.
    link.AddBoxClosedListener([&log](const ClosedBox& box) { log.OnBoxClosed(box); });
    // When the runner refuses to start, nothing else is started and 0 seconds are returned.
    if (!runner.StartAutomatic(link, station.BoxTracking()))
        return 0.0;
    HandlerPollLoop polls(link);
    polls.Start();
    // Null when there is no simulated handler; the run then ends on the LED count alone.
    SimulatedHandler* handler = station.Devices().handler.get();
    if (handler != nullptr)
        handler->Start();
    std::optional<steady_clock::time_point> allTested;
    while (runner.Running()) {
        std::this_thread::sleep_for(kProgressInterval);
        PrintClosedBoxes(log, progress);
        // The time of the last LED is recorded once and measures the box-closing wait.
        if (log.Leds() >= count && !allTested)
            allTested = steady_clock::now();
        // Done once all LEDs are tested and either no full box remains to wait for or 3 s have
        // passed. Without a handler or box tracking, the run is done at once after the last LED.
        const bool done = allTested && (handler == nullptr || !station.BoxTracking() ||
                                        !FullBoxLeft(*handler, fullCount) ||
                                        steady_clock::now() - *allTested >= kBoxClosingWait);
        // Stop only asks the runner to stop; the loop keeps redrawing until Running turns false.
        if (stopRequested.load() || done)
            runner.Stop();
        progress.Show(counters, SecondsSince(start), listener.Speed());
    }
    // Shutdown runs in reverse order: the worker first, then the poll thread, then the handler.
    // The last PrintClosedBoxes picks up boxes closed after the previous poll.
    runner.Wait();
    polls.Stop();
    if (handler != nullptr)
        handler->Stop();
    PrintClosedBoxes(log, progress);
    // Measured to the last LED's report rather than to the loop's end, so the box-closing wait
    // does not lower the rate.
    return log.Leds() == 0 ? 0.0
                           : std::chrono::duration<double>(log.LastReportAt() - start).count();
}

// Prints the early count and the lateness spread over all LEDs, then the same spread for the LEDs
// held back by Mintesttime.
void PrintCodeTiming(const CodeTiming& t, int minTestMs) {
    const auto print = [](const CodeTiming::Spread& s) {
        std::printf("lateness median %.3f ms, 99%% %.3f ms, worst %.3f ms\n", s.median, s.p99,
                    s.worst);
    };
    std::printf("box codes at the handler, %d LEDs, Mintesttime %d ms: %d early; ", t.leds,
                minTestMs, t.early);
    print(t.lateness);
    std::printf("  %d LEDs tested in less than Mintesttime: ", t.heldBack);
    print(t.heldBackLateness);
}

// The failed count is tested minus good. For example, 1000 tested with 987 good gives failed 13
// and yield 98.70%.
void PrintSummary(const TestCounters& counters, double seconds, int speed) {
    const int tested = counters.Tested();
    const int good = counters.Good();
    std::printf("tested %d, good %d, failed %d, yield %.2f%%\n", tested, good, tested - good,
                tested == 0 ? 0.0 : good * 100.0 / tested);
    std::printf("%.2f s, %.0f LEDs/s\n", seconds, seconds > 0.0 ? tested / seconds : 0.0);
    if (speed >= 0)
        std::printf("test speed %d K/h (thousands of LEDs per hour of machine time)\n", speed);
}

}  // namespace

int RunRun(const std::vector<std::string>& args) {
    // Help is recognised only as the first argument.
    if (!args.empty() && (args[0] == "-h" || args[0] == "--help")) {
        PrintUsage(stdout);
        return 0;
    }
    std::optional<RunArguments> run = ParseArguments(args);
    if (!run) {
        PrintUsage(stderr);
        return 2;
    }
    const int count = run->count.value_or(run->mode == Mode::Single ? 1 : 1000);
    const bool automatic = run->mode == Mode::Automatic;
    // The handler brings only count LEDs, and the backend sees handler options only in this mode.
    if (automatic) {
        run->handler.ledLimit = count;
        run->backend.handler = run->handler;
    }
    Instruments instruments = MakeInstruments(run->backend);
    if (!instruments) {
        std::fprintf(stderr, "ledstation run: %s\n", instruments.error.c_str());
        return 2;
    }
    StderrNotifier notifier;
    const StationOptions stationOptions = MakeStationOptions(run->station, instruments);
    Station station(run->stationDir, std::move(instruments), notifier, stationOptions);
    SilentStartupView startupView;
    // A failed startup ends the verb with exit code 1 before any LED is tested.
    if (!StartupSequence(station, WithBoxTracking(station)).Run(startupView)) {
        notifier.Inform("初始化失败!");
        return 1;
    }
    if (station.BoxTracking())
        station.Handler().OpenHandlerPort();  // "打开COM失败!": testing goes on without it

    ResultBook book(station.recipe, station.settings.MachineType);
    RunListener listener(book, station.StationClock());
    AutomaticRunLog automaticLog(listener);
    // In automatic mode the runner reports to the AutomaticRunLog, which was built on the
    // listener; otherwise it reports to the listener directly.
    TestListener& reports = automatic ? static_cast<TestListener&>(automaticLog) : listener;
    TestRunner runner(station.cycle, station.Smu(), station.Feeder(), reports);
    ProgressLine progress;
    const TestCounters& counters = station.cycle.Counters();

    // The flag is reset and the handler installed only for the test phase. The default action is
    // restored afterwards, so a later Ctrl-C ends the process.
    stopRequested.store(false);
    std::signal(SIGINT, RequestStop);
    const steady_clock::time_point start = steady_clock::now();
    std::optional<double> automaticSeconds;
    if (automatic) {
        // The speed count starts from the current tested counter. Retest instead clears the book
        // and starts from 0.
        listener.StartSpeed(counters.Tested());
        automaticSeconds = RunAutomatic(station, runner, automaticLog, count,
                                        run->handler.fullCount, progress, counters, listener);
    } else if (run->mode == Mode::Single) {
        steady_clock::time_point shown = start;
        // Ctrl-C is checked between LEDs, so the LED in hand always finishes.
        for (int i = 0; i < count && !stopRequested.load(); ++i) {
            runner.RunSingle();
            if (steady_clock::now() - shown >= kProgressInterval) {
                shown = steady_clock::now();
                progress.Show(counters, SecondsSince(start), listener.Speed());
            }
        }
    } else {
        // Before the worker starts: from then on only the worker touches the listener.
        if (run->mode == Mode::Retest) {
            book.Clear();
            listener.StartSpeed(0);
            runner.StartRetest(count);
        } else {
            listener.StartSpeed(counters.Tested());
            runner.StartContinuous(count);
        }
        while (runner.Running()) {
            std::this_thread::sleep_for(kProgressInterval);
            if (stopRequested.load())
                runner.Stop();
            progress.Show(counters, SecondsSince(start), listener.Speed());
        }
        runner.Wait();
    }
    // Automatic mode uses the seconds to the last LED; the other modes use wall time up to here.
    const double seconds = automaticSeconds.value_or(SecondsSince(start));
    std::signal(SIGINT, SIG_DFL);
    progress.End();

    PrintSummary(counters, seconds, listener.Speed());
    if (automatic) {
        std::printf("automatic: %d LEDs, %.0f LEDs/s, %d drops undone, %d boxes closed\n",
                    automaticLog.Leds(), seconds > 0.0 ? automaticLog.Leds() / seconds : 0.0,
                    automaticLog.UndoneDrops(), automaticLog.ClosedBoxes());
    }
    // Timing needs the simulated handler's LED records, so it is printed only in automatic mode
    // with such a handler.
    if (automatic && run->handlerTiming && station.Devices().handler) {
        PrintCodeTiming(MeasureCodeTiming(station.Devices().handler->Leds(),
                                          automaticLog.TestTimesMs(), station.settings.Mintesttime),
                        station.settings.Mintesttime);
    }
    if (run->log) {
        // The summary is already printed when a save fails. The nonzero value is shown with
        // strerror, and the exit code is 1.
        if (const int failure = SaveDataLog(*run->log, book, LocalTimeNow()); failure != 0) {
            notifier.Inform(kDataLogSaveFailed);
            std::fprintf(stderr, "%s: %s\n", run->log->string().c_str(), std::strerror(failure));
            return 1;
        }
        std::printf("data log: %s\n", run->log->string().c_str());
    }
    return 0;
}

}  // namespace led::app
