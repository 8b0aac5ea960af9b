// The automatic test through the runner: the handshake bytes on the fixture's port registers
// with and without box tracking, undone drops, clearing and automatic testing excluding each
// other, noise on the serial line, and a whole run against the simulated handler over a
// pseudo-terminal. These tests run under ThreadSanitizer too (label "threads").
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "common/notifier.h"
#include "common/text_file.h"
#include "engine/station.h"
#include "engine/test_runner.h"
#include "handler/bin_map_file.h"
#include "handler/frames.h"
#include "handler/handler_poll_loop.h"
#include "instruments/sim/virtual_fixture.h"
#include "setup/box_tracking_startup.h"
#include "setup/startup.h"
#include "support/ledstation_program.h"
#include "support/recording_listener.h"
#include "support/temp_dir.h"

namespace led::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A station folder as `ledstation init` makes it, so that the LEDs spread over several bins.
class StationFolder {
  public:
    const fs::path& Path() const { return dir_; }
    bool Ready() const { return ready_; }

  private:
    TempDir dir_;
    bool ready_ = RunLedstation("init " + dir_.Path().string()).exitCode == 0;
};

// A station on its own folder, started with the box-tracking steps, and a runner that reports
// to log_.
class StationRunTest : public ::testing::Test {
  protected:
    void StartStation(Instruments instruments, const StationOptions& options) {
        ASSERT_TRUE(folder_.Ready());
        station_ =
            std::make_unique<Station>(folder_.Path(), std::move(instruments), notifier_, options);
        SilentStartupView view;
        ASSERT_TRUE(StartupSequence(*station_, WithBoxTracking(*station_)).Run(view));
        runner_ = std::make_unique<TestRunner>(station_->cycle, station_->Smu(), nullptr, log_);
    }
    void StopRunner() {
        if (runner_) {
            runner_->Stop();
            runner_->Wait();
        }
    }

    StationFolder folder_;
    RecordingNotifier notifier_;
    std::unique_ptr<Station> station_;
    RecordingListener log_;
    std::unique_ptr<TestRunner> runner_;
};

struct PortWrite {
    int port = 0;
    int value = 0;
    int64_t micros = 0;
    friend bool operator==(const PortWrite&, const PortWrite&) = default;
};

// The four bytes of one LED's handshake.
std::vector<PortWrite> HandshakeOf(int box) {
    return {{kControlPort, 255},
            {kCodePort, 255},
            {kCodePort, (255 - box) & 0xFF},
            {kControlPort, 254}};
}

// The test plays the handler on the fixture's port registers and runs the start poll itself:
// it raises the request, lets the station see it, lowers it, and records every byte written.
class PortHandshakeRun : public StationRunTest {
  protected:
    void StartStation(bool boxTracking, int machineType = 0) {
        ASSERT_NO_FATAL_FAILURE(StationRunTest::StartStation(MakeInstruments({.seed = 5}),
                                                             {.boxTracking = boxTracking}));
        if (machineType > 0)
            station_->settings.MachineType = machineType;
        Ports().SetWriteListener([this](const HandlerPorts::PortWrite& write) {
            std::lock_guard lock(writesMutex_);
            writes_.push_back({write.port, write.value, station_->StationClock().NowMicros()});
            if (write.port == kControlPort && write.value == 255)
                Ports().SetInput(kControlPort, 0);  // the test began: the drop check is over
        });
    }
    void TearDown() override { StopRunner(); }

    HandlerPorts& Ports() { return station_->Devices().fixture->ports(); }

    // One LED: the request raised (with the drop check when asked), seen by the start poll,
    // lowered; back when the LED is reported.
    void ServeLed(bool dropCheck = false) {
        const size_t before = log_.Reports().size();
        Ports().SetInput(kControlPort, kStartRequestBit | (dropCheck ? kDropCheckBit : 0));
        station_->Handler().StartPollTick();
        Ports().SetInputBits(kControlPort, kStartRequestBit, false);
        ASSERT_TRUE(log_.AwaitReports(before + 1));
    }

    std::vector<PortWrite> Writes() {
        std::lock_guard lock(writesMutex_);
        return writes_;
    }
    // The writes without their times, LED by LED.
    static std::vector<PortWrite> Untimed(std::vector<PortWrite> writes) {
        for (PortWrite& write : writes)
            write.micros = 0;
        return writes;
    }

    std::mutex writesMutex_;
    std::vector<PortWrite> writes_;
};

TEST_F(PortHandshakeRun, WithoutBoxTrackingEachRequestGetsItsBinAsTheBoxCode) {
    // Few bins: some LEDs judge into bins the machine does not have.
    StartStation(/*boxTracking=*/false, /*machineType=*/8);
    const std::string binMap = *ReadFileBytes(station_->SystemFile("Bin.binmap"));
    ASSERT_TRUE(runner_->StartAutomatic(station_->Handler(), /*boxTracking=*/false));
    constexpr int kLeds = 8;
    for (int i = 0; i < kLeds; ++i)
        ServeLed();
    runner_->Stop();
    runner_->Wait();
    EXPECT_FALSE(station_->Handler().AutomaticRunning());
    EXPECT_EQ(log_.Finished(), 1);

    const auto reports = log_.Reports();
    ASSERT_EQ(reports.size(), static_cast<size_t>(kLeds));
    const std::vector<PortWrite> writes = Writes();
    ASSERT_EQ(writes.size(), 4u * kLeds);
    const SystemSettings& settings = station_->settings;
    bool beyondTheMachine = false;
    for (int i = 0; i < kLeds; ++i) {
        const LedReport& led = *reports[i];
        const auto first = writes.begin() + 4 * i;
        EXPECT_EQ(Untimed({first, first + 4}), HandshakeOf(led.judgedBin)) << "LED " << i;
        EXPECT_EQ(led.box, led.judgedBin);
        EXPECT_GE(first[2].micros - first[0].micros, settings.Mintesttime * 1000) << "LED " << i;
        EXPECT_EQ(first[3].micros - first[2].micros, settings.SentBinDelay * 1000) << "LED " << i;
        EXPECT_EQ(led.shownBin, led.judgedBin < settings.MachineType ? led.judgedBin : 0);
        beyondTheMachine |= led.judgedBin >= settings.MachineType;
        EXPECT_FALSE(led.undoneDrop);
    }
    EXPECT_TRUE(beyondTheMachine);  // a bin shown as 0 still goes out as judged
    EXPECT_EQ(ReadFileBytes(station_->SystemFile("Bin.binmap")), binMap);
    EXPECT_THAT(notifier_.Messages(), IsEmpty());
}

TEST_F(PortHandshakeRun, WithBoxTrackingBoxesFollowTheBinsAndACalledBackDropIsTakenBack) {
    StartStation(/*boxTracking=*/true);
    ASSERT_TRUE(runner_->StartAutomatic(station_->Handler(), /*boxTracking=*/true));
    // Eight LEDs fill the drop queue; the handler calls the oldest back with the ninth.
    for (int i = 0; i < 8; ++i)
        ServeLed();
    ServeLed(/*dropCheck=*/true);
    runner_->Stop();
    runner_->Wait();

    const auto reports = log_.Reports();
    ASSERT_EQ(reports.size(), 9u);
    const std::vector<PortWrite> writes = Untimed(Writes());
    ASSERT_EQ(writes.size(), 4u * 9);
    std::map<int, int> boxOfBin;
    std::map<int, int> ledsInBox;
    for (size_t i = 0; i < reports.size(); ++i) {
        const LedReport& led = *reports[i];
        EXPECT_EQ(std::vector<PortWrite>(writes.begin() + 4 * i, writes.begin() + 4 * i + 4),
                  HandshakeOf(led.box))
            << "LED " << i;
        // A bin's LEDs share a box; each new bin opens the next free one.
        const auto [known, fresh] = boxOfBin.try_emplace(led.judgedBin, boxOfBin.size());
        EXPECT_EQ(led.box, known->second) << "LED " << i;
        ++ledsInBox[led.box];
    }

    const LedReport& first = *reports[0];
    const LedReport& ninth = *reports[8];
    ASSERT_TRUE(ninth.undoneDrop);
    EXPECT_EQ(*ninth.undoneDrop, (DropEntry{first.judgedBin, first.box, first.good}));
    int good = 0;
    int inFirstBin = 0;
    for (const auto& led : reports) {
        good += led->good;
        inFirstBin += led->judgedBin == first.judgedBin;
    }
    EXPECT_EQ(ninth.counters.tested, 8);
    EXPECT_EQ(ninth.counters.good, good - first.good);
    EXPECT_EQ(ninth.counters.perBin[first.judgedBin], inFirstBin - 1);

    const BoxBookView view = station_->Boxes().View();
    for (const auto& [box, leds] : ledsInBox)
        EXPECT_EQ(view.boxes[box].count, leds - (box == first.box)) << "box " << box;
    EXPECT_EQ(view.queuedDrops, 8);
    // The newest LED on claw 0, the one before on claw 1, claw 2 skipped; the called-back
    // LED's claw 9 is empty.
    EXPECT_EQ(view.claws[0], reports[8]->box);
    EXPECT_EQ(view.claws[1], reports[7]->box);
    EXPECT_EQ(view.claws[2], kNoBox);
    EXPECT_EQ(view.claws[3], reports[6]->box);
    EXPECT_EQ(view.claws[9], kNoBox);

    BoxBins bins;
    for (int box = 0; box < kHandlerBoxes; ++box)
        bins[box] = view.boxes[box].bin;
    EXPECT_EQ(bins[0], first.judgedBin);
    EXPECT_EQ(ReadFileBytes(station_->SystemFile("Bin.binmap")), BinMapFileBytes(bins));
    EXPECT_THAT(notifier_.Messages(), IsEmpty());
}

TEST_F(PortHandshakeRun, AMissingBinMapIsToldOncePerRunAndTestingGoesOn) {
    StartStation(/*boxTracking=*/true);
    fs::remove(station_->SystemFile("Bin.binmap"));
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(runner_->StartAutomatic(station_->Handler(), /*boxTracking=*/true));
        for (int i = 0; i < 3; ++i)
            ServeLed();
        runner_->Stop();
        runner_->Wait();
    }
    EXPECT_EQ(log_.Reports().size(), 6u);
    EXPECT_THAT(notifier_.Messages(), ElementsAre("文件保存失败!", "文件保存失败!"));
    EXPECT_FALSE(fs::exists(station_->SystemFile("Bin.binmap")));  // never created
}

// The station against the fixture's simulated handler, over a real pseudo-terminal.
class HandlerRun : public StationRunTest {
  protected:
    void StartStation(const SimulatedHandlerOptions& options) {
        Instruments instruments = MakeInstruments({.seed = 3, .handler = options});
        ASSERT_TRUE(instruments.handler);
        const std::string pty = instruments.handler->SerialDevicePath();
        ASSERT_FALSE(pty.empty());
        ASSERT_NO_FATAL_FAILURE(StationRunTest::StartStation(
            std::move(instruments), {.boxTracking = true, .handlerPort = pty}));
        ASSERT_TRUE(station_->Handler().OpenHandlerPort());
        polls_ = std::make_unique<HandlerPollLoop>(station_->Handler());
        station_->Handler().AddBoxClosedListener([this](const ClosedBox& box) {
            std::lock_guard lock(closedMutex_);
            closed_.push_back(box);
        });
    }
    void TearDown() override {
        StopRunner();
        if (polls_)
            polls_->Stop();
        if (station_)
            Handler().Stop();
    }

    SimulatedHandler& Handler() { return *station_->Devices().handler; }
    std::vector<ClosedBox> Closed() {
        std::lock_guard lock(closedMutex_);
        return closed_;
    }

    std::unique_ptr<HandlerPollLoop> polls_;
    std::mutex closedMutex_;
    std::vector<ClosedBox> closed_;
};

TEST_F(HandlerRun, ClearingAndAutomaticTestingExcludeEachOther) {
    StartStation({.countReportEvery = 0});
    Handler().Start();
    HandlerLink& link = station_->Handler();
    ASSERT_TRUE(link.StartClearing());
    EXPECT_FALSE(runner_->StartAutomatic(link, true));
    EXPECT_FALSE(runner_->Running());
    EXPECT_FALSE(link.AutomaticRunning());
    link.StopClearing();

    ASSERT_TRUE(runner_->StartAutomatic(link, true));
    EXPECT_FALSE(link.StartClearing());
    EXPECT_FALSE(link.Clearing());
    runner_->Stop();
    runner_->Wait();
    EXPECT_THAT(notifier_.Messages(), ElementsAre("请先停止手动清料!", "请先停止自动测试!"));
    EXPECT_THAT(log_.Reports(), IsEmpty());
}

bool FullBoxLeft(const SimulatedHandler& handler, int fullCount) {
    const auto counts = handler.BoxCounts();
    return std::any_of(counts.begin(), counts.end(), [&](int n) { return n >= fullCount; });
}

TEST_F(HandlerRun, TwoThousandLedsWithBoxTrackingLeaveBothSidesWithTheSameBooks) {
    constexpr int kLeds = 2000;
    constexpr int kFullCount = 25;
    StartStation(
        {.fullCount = kFullCount, .undoShare = 0.02, .countReportEvery = 50, .ledLimit = kLeds});
    ASSERT_TRUE(runner_->StartAutomatic(station_->Handler(), /*boxTracking=*/true));
    polls_->Start();
    Handler().Start();
    ASSERT_TRUE(Handler().WaitForLeds(kLeds, milliseconds(240000)));
    ASSERT_TRUE(log_.AwaitReports(kLeds));
    // The handler feeds no more; the polls go on until its last full boxes are closed.
    for (int wait = 0; wait < 5000 && FullBoxLeft(Handler(), kFullCount); ++wait)
        std::this_thread::sleep_for(milliseconds(1));
    runner_->Stop();
    runner_->Wait();
    polls_->Stop();
    Handler().Stop();

    const std::vector<HandledLed> handled = Handler().Leds();
    const auto reports = log_.Reports();
    ASSERT_EQ(handled.size(), static_cast<size_t>(kLeds));
    ASSERT_EQ(reports.size(), static_cast<size_t>(kLeds));

    // LED by LED: the same box, never sent before Mintesttime; the same LEDs called back.
    const int minTestMicros = station_->settings.Mintesttime * 1000;
    std::vector<DropEntry> undoneByHandler;
    std::vector<DropEntry> undoneByStation;
    CounterSnapshot expected;
    for (int i = 0; i < kLeds; ++i) {
        const LedReport& led = *reports[i];
        ASSERT_EQ(handled[i].box, led.box) << "LED " << i;
        EXPECT_GE(handled[i].codeDelayMicros, minTestMicros) << "LED " << i;
        const DropEntry drop{led.judgedBin, led.box, led.good};
        if (led.undoneDrop)
            undoneByStation.push_back(*led.undoneDrop);
        if (handled[i].undone) {
            undoneByHandler.push_back(drop);
            continue;
        }
        ++expected.tested;
        expected.good += led.good;
        ++expected.perBin[led.judgedBin];
    }
    EXPECT_EQ(undoneByStation, undoneByHandler);
    EXPECT_FALSE(undoneByStation.empty());
    // Nothing lost by an undone drop: the counters are those of the LEDs that stayed.
    const CounterSnapshot counters = station_->cycle.Counters().Snapshot();
    EXPECT_EQ(counters.tested, expected.tested);
    EXPECT_EQ(counters.good, expected.good);
    EXPECT_EQ(counters.perBin, expected.perBin);

    // Every full box closed exactly once, with the LEDs of one bin, as many as it held.
    const std::vector<ClosedBox> closed = Closed();
    const std::vector<EmptiedBox> emptied = Handler().EmptiedBoxes();
    ASSERT_EQ(closed.size(), emptied.size());
    EXPECT_GT(closed.size(), 30u);
    std::map<int, int> fillOfBox;
    for (size_t c = 0; c < closed.size(); ++c) {
        EXPECT_EQ(closed[c].box, emptied[c].box) << "closing " << c;
        EXPECT_EQ(closed[c].quantity, kFullCount) << "closing " << c;
        EXPECT_EQ(emptied[c].count, kFullCount) << "closing " << c;
        const int fill = fillOfBox[closed[c].box]++;
        int inFill = 0;
        for (int i = 0; i < kLeds; ++i) {
            if (handled[i].droppedInto != closed[c].box || handled[i].boxFill != fill)
                continue;
            ++inFill;
            EXPECT_EQ(reports[i]->judgedBin, closed[c].bin)
                << "LED " << i << " box " << closed[c].box;
        }
        EXPECT_EQ(inFill, closed[c].quantity) << "closing " << c;
    }
    EXPECT_FALSE(FullBoxLeft(Handler(), kFullCount));

    // The same counts, box by box, and the file holds the boxes' bins.
    const std::array<int, kHandlerBoxes> counts = Handler().BoxCounts();
    BoxBins bins;
    const BoxBookView view = station_->Boxes().View();
    for (int box = 0; box < kHandlerBoxes; ++box) {
        EXPECT_EQ(station_->Boxes().PhysicalCount(box), counts[box]) << "box " << box;
        bins[box] = view.boxes[box].bin;
    }
    EXPECT_EQ(view.fullCount, kFullCount);
    EXPECT_EQ(ReadFileBytes(station_->SystemFile("Bin.binmap")), BinMapFileBytes(bins));
    EXPECT_THAT(notifier_.Messages(), IsEmpty());
}

// The handler's side of the line replaced by noise: random bytes, and reports whose headers are
// right but whose contents are anything (boxes and claws beyond 80, counts up to 65535, short
// and long frames).
class NoisyLine final : public SerialPort {
  public:
    explicit NoisyLine(uint64_t seed) : random_(seed) {}
    bool Open() override { return true; }
    void Purge() override { queued_.clear(); }
    bool Write(std::span<const uint8_t>) override {
        std::uniform_int_distribution<int> kind(0, 3);
        const size_t sizes[] = {Draw(0, 40), kBoxFlagFrameSize, kBoxCountFrameSize,
                                kBoxCountFrameSize};
        const int k = kind(random_);
        queued_.resize(sizes[k] + Draw(0, 2) - (k > 0 ? Draw(0, 2) : 0));
        for (uint8_t& byte : queued_)
            byte = static_cast<uint8_t>(Draw(0, 255));
        if (k == 1 && queued_.size() >= 2)
            std::copy(kBoxFlagHeader, kBoxFlagHeader + 2, queued_.begin());
        if (k >= 2 && queued_.size() >= 2)
            std::copy(kBoxCountHeader, kBoxCountHeader + 2, queued_.begin());
        return true;
    }
    std::optional<std::vector<uint8_t>> ReadQueued(size_t maxBytes) override {
        const size_t n = std::min({queued_.size(), maxBytes, Draw(0, 300)});
        std::vector<uint8_t> bytes(queued_.begin(), queued_.begin() + static_cast<long>(n));
        queued_.erase(queued_.begin(), queued_.begin() + static_cast<long>(n));
        return bytes;
    }

  private:
    size_t Draw(int from, int to) {
        return static_cast<size_t>(std::uniform_int_distribution<int>(from, to)(random_));
    }
    std::mt19937_64 random_;
    std::vector<uint8_t> queued_;
};

TEST(SerialNoise, NeverBreaksTheBoxBookkeepingOfAnAutomaticRun) {
    StationFolder folder;
    ASSERT_TRUE(folder.Ready());
    RecordingNotifier notifier;
    Instruments instruments = MakeInstruments({});
    SmuLibrary& ports = *instruments.smu;
    HandlerPorts& registers = instruments.fixture->ports();
    BoxBook book(folder.Path() / "System" / "Bin.binmap", notifier);
    NoisyLine line(17);
    VirtualClock clock;
    VirtualClock pauses;
    HandlerLink link(ports, line, book, clock, pauses, notifier);
    ASSERT_TRUE(link.OpenHandlerPort());
    ASSERT_TRUE(link.BeginAutomaticRun());

    std::mt19937 random(23);
    std::uniform_int_distribution<int> bin(0, 120);
    for (int led = 0; led < 3000; ++led) {
        registers.SetInput(kControlPort, random() % 4 == 0 ? kDropCheckBit : 0);
        book.AdvanceCarrier(ports);
        const int theBin = bin(random);
        const int box = book.AllocateBox(theBin, 80);
        ASSERT_TRUE(box >= 0 && box <= kNoBox);
        book.RecordDrop({theBin, box, random() % 2 == 0});
        link.StatusPollTick();
        const BoxBookView view = book.View();
        ASSERT_EQ(view.claws.size(), static_cast<size_t>(kCarrierClaws));
        for (const int claw : view.claws)
            ASSERT_TRUE(claw >= 0 && claw <= kNoBox) << claw;
        ASSERT_LE(view.queuedDrops, kDropQueueDepth);
        for (int b = 0; b < kHandlerBoxes; ++b)
            book.PhysicalCount(b);
    }
    EXPECT_THAT(notifier.Messages(), IsEmpty());
}

}  // namespace
}  // namespace led::testing
