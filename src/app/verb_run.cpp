#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "app/run_listener.h"
#include "app/verbs.h"
#include "common/notifier.h"
#include "common/save_time.h"
#include "engine/result_book.h"
#include "engine/station.h"
#include "engine/test_runner.h"
#include "reports/data_log.h"
#include "setup/startup.h"

namespace led::app {
namespace {

namespace fs = std::filesystem;
using std::chrono::steady_clock;

constexpr char kUsage[] =
    "usage: ledstation run [--station-dir DIR] [--mode single|continuous|retest] [--count N]\n"
    "                      [--lot NAME] [--fast|--real-time] [--seed S] [--same-led] [--log FILE]\n"
    "  Starts the station in DIR (default: the working directory) on the virtual fixture as the\n"
    "  program does, tests N LEDs (default 1 single, 1000 continuous or retest) and prints a\n"
    "  summary. --fast (default) lets the fixture's time pass at once; --real-time waits as a\n"
    "  machine does. --log writes the test data log. Ctrl-C stops after the LED in hand.\n";

constexpr auto kProgressInterval = std::chrono::milliseconds(250);

enum class Mode { Single, Continuous, Retest };

struct RunArguments {
    fs::path stationDir = ".";
    Mode mode = Mode::Continuous;
    std::optional<int> count;
    BackendOptions backend;
    std::optional<fs::path> log;
};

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
            } else {
                std::fprintf(stderr, "ledstation run: unknown mode '%s'\n", text->c_str());
                return std::nullopt;
            }
        } else if (arg == "--count" && (text = value())) {
            const std::optional<long long> n = WholeNumber(*text);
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
            run.backend.seed = static_cast<uint64_t>(*n);
        } else {
            std::fprintf(stderr, "ledstation run: %s '%s'\n",
                         arg.starts_with("--") ? "missing value or unknown option" : "unexpected",
                         arg.c_str());
            return std::nullopt;
        }
    }
    return run;
}

// Ctrl-C asks the run to stop after the LED in hand; the log is still written.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void RequestStop(int) {
    stopRequested.store(true);
}

// The start-up's progress is of no interest on the command line; its messages are.
class SilentStartupView final : public StartupView {
  public:
    void ShowStatus(const std::string&) override {}
    void ShowProgress(int) override {}
};

// One line on stderr, rewritten in place, while stderr is a terminal.
class ProgressLine {
  public:
    ProgressLine() : shown_(::isatty(STDERR_FILENO) == 1) {}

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
    void End() {
        if (written_)
            std::fprintf(stderr, "\n");
    }

  private:
    bool shown_;
    bool written_ = false;
};

double SecondsSince(steady_clock::time_point start) {
    return std::chrono::duration<double>(steady_clock::now() - start).count();
}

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
    if (!args.empty() && (args[0] == "-h" || args[0] == "--help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const std::optional<RunArguments> run = ParseArguments(args);
    if (!run) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    Instruments instruments = MakeInstruments(run->backend);
    if (!instruments) {
        std::fprintf(stderr, "ledstation run: %s\n", instruments.error.c_str());
        return 2;
    }
    StderrNotifier notifier;
    Station station(run->stationDir, std::move(instruments), notifier);
    SilentStartupView startupView;
    if (!StartupSequence(station).Run(startupView)) {
        notifier.Inform("初始化失败!");
        return 1;
    }

    ResultBook book(station.recipe, station.settings.MachineType);
    RunListener listener(book, station.StationClock());
    TestRunner runner(station.cycle, station.Smu(), station.Feeder(), listener);
    ProgressLine progress;
    const TestCounters& counters = station.cycle.Counters();
    const int count = run->count.value_or(run->mode == Mode::Single ? 1 : 1000);

    stopRequested.store(false);
    std::signal(SIGINT, RequestStop);
    const steady_clock::time_point start = steady_clock::now();
    if (run->mode == Mode::Single) {
        steady_clock::time_point shown = start;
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
    const double seconds = SecondsSince(start);
    std::signal(SIGINT, SIG_DFL);
    progress.End();

    PrintSummary(counters, seconds, listener.Speed());
    if (run->log) {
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
