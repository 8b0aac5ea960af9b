/*
 * Runs the station's handler link against a simulated handler over a real serial device, with one
 * thread playing the station's test cycle and another ticking the link's polls, then checks that
 * both sides recorded the same LEDs, boxes, undone drops and emptied boxes. StationAgainstHandler
 * wires the parts, Run drives one automatic run until the handler has fed the planned count, and
 * ExpectSameBooks compares the two sides' records. The tests vary the clock (virtual or steady),
 * how full a box gets, the share of undone drops and whether box tracking is on.
 */
#include "instruments/sim/simulated_handler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <thread>

#include "common/clock.h"
#include "common/notifier.h"
#include "handler/bin_map_file.h"
#include "handler/handler_link.h"
#include "handler/termios_serial_port.h"
#include "instruments/sim/lot_description.h"
#include "instruments/sim/lot_sampler.h"
#include "instruments/sim/simulated_smu.h"
#include "instruments/sim/virtual_fixture.h"
#include "support/temp_dir.h"

namespace led {
namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

constexpr int kMachineType = 80;
constexpr int kMinTestMs = 30;

// Station-side settings for one run; minTestMs and sentBinDelayMs go to DeliverBoxCode on every
// cycle.
struct RunPlan {
    int leds = 0;
    int minTestMs = kMinTestMs;
    int sentBinDelayMs = 2;
    int testMsFrom = 10;  // each LED's test takes a seeded time in this range
    int testMsTo = 50;
    bool boxTracking = true;
};

// The station's side of an automatic run, wired as the program wires it: a worker that takes
// the handler's requests and a poll loop that runs the start and status polls every 1 ms.
class StationAgainstHandler {
  public:
    // Members are built in declaration order: dir_ exists before book_ takes its binmap path,
    // handler_ before serial_ takes its device path, and every part link_ uses is declared before
    // link_. Reordering the member list would pass unbuilt objects to these constructors.
    StationAgainstHandler(std::shared_ptr<Clock> clock, SimulatedHandlerOptions options)
        : clock_(std::move(clock)),
          fixture_(std::make_shared<VirtualFixture>(std::make_shared<PreparedLot>(*FindLot("blue")),
                                                    FixtureOptions{})),
          smu_(fixture_, clock_),
          handler_(*fixture_, *clock_, options),
          serial_(handler_.SerialDevicePath()),
          link_(smu_, serial_, book_, *clock_, pauses_, notifier_) {
        // The binmap is written with every bin set to kNoBin, after book_ has been constructed
        // with its path.
        BoxBins bins;
        bins.fill(kNoBin);
        std::ofstream(dir_ / "Bin.binmap", std::ios::binary) << BinMapFileBytes(bins);
        // Each box the link reports closed is kept as box and quantity, to be compared with the
        // handler's emptied boxes.
        link_.AddBoxClosedListener([this](const ClosedBox& box) {
            closed_.push_back({box.box, box.quantity});
        });
    }
    // Stops the handler before any member is destroyed.
    ~StationAgainstHandler() { handler_.Stop(); }

    // Runs until the handler has fed plan.leds LEDs and every one was tested.
    void Run(const RunPlan& plan) {
        if (plan.boxTracking) {
            ASSERT_TRUE(link_.OpenHandlerPort());
        }
        ASSERT_TRUE(link_.BeginAutomaticRun());
        handler_.Start();
        std::atomic<bool> running{true};
        std::atomic<bool> polling{true};
        // Both threads capture plan and the flags by reference; both are joined before Run
        // returns, so those references stay valid.
        std::thread worker([&] { Work(plan, running); });
        std::thread poll([&] {
            while (polling) {
                link_.StartPollTick();
                link_.StatusPollTick();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
        // Clearing running first makes TakeStartRequest return false so the worker ends; only then
        // are the polls stopped and the run ended.
        EXPECT_TRUE(handler_.WaitForLeds(plan.leds, std::chrono::seconds(60)));
        running = false;
        worker.join();
        polling = false;
        poll.join();
        link_.EndAutomaticRun();
    }

    void Work(const RunPlan& plan, const std::atomic<bool>& running) {
        // The fixed seed 7 gives the same test times and bins on every run.
        std::mt19937 random(7);
        std::uniform_int_distribution<int> testMs(plan.testMsFrom, plan.testMsTo);
        std::uniform_int_distribution<int> bins(1, 3);
        PortHandshake& handshake = link_.Handshake();
        while (handshake.TakeStartRequest(running)) {
            if (plan.boxTracking) {
                // A drop entry returned here is one the station has to undo; the list is compared
                // in order with the handler's undone LEDs.
                if (const std::optional<DropEntry> undone = book_.AdvanceCarrier(smu_)) {
                    undone_.push_back(*undone);
                }
            }
            handshake.BeginTest();
            smu_.SmuDelay(testMs(random) * 1000);
            const int bin = bins(random);
            // With tracking the book picks a box for the bin; without it the bin itself is the
            // code sent, so bins 1 to 3 go out as codes 1 to 3.
            const int box = plan.boxTracking ? book_.AllocateBox(bin, kMachineType) : bin;
            handshake.DeliverBoxCode(box, plan.minTestMs, plan.sentBinDelayMs);
            if (plan.boxTracking)
                book_.RecordDrop({bin, box, true});
            sent_.push_back(box);
            handshake.EndCycle();
        }
    }

    const testing::TempDir dir_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<VirtualFixture> fixture_;
    SimulatedSmu smu_;
    SimulatedHandler handler_;
    RecordingNotifier notifier_;
    BoxBook book_{dir_ / "Bin.binmap", notifier_};
    TermiosSerialPort serial_;
    SteadyClock pauses_;
    HandlerLink link_;
    std::vector<int> sent_;
    std::vector<DropEntry> undone_;
    std::vector<EmptiedBox> closed_;
};

// Both sides agree LED by LED and box by box.
void ExpectSameBooks(const StationAgainstHandler& station, const RunPlan& plan) {
    // LED i must carry code sent_[i], and its code delay must be at least minTestMs in
    // microseconds, e.g. 30 ms gives 30000.
    const std::vector<HandledLed> leds = station.handler_.Leds();
    ASSERT_EQ(static_cast<int>(leds.size()), plan.leds);
    ASSERT_EQ(station.sent_.size(), leds.size());
    std::vector<int> undoneBoxes;
    for (size_t i = 0; i < leds.size(); ++i) {
        EXPECT_EQ(leds[i].box, station.sent_[i]) << "LED " << i;
        EXPECT_GE(leds[i].codeDelayMicros, plan.minTestMs * 1000) << "LED " << i;
        if (leds[i].undone)
            undoneBoxes.push_back(leds[i].box);
    }
    std::vector<int> stationUndone;
    for (const DropEntry& drop : station.undone_)
        stationUndone.push_back(drop.box);
    // Order matters here, unlike the closed boxes below, which are matched in any order.
    EXPECT_EQ(stationUndone, undoneBoxes);
    EXPECT_EQ(station.handler_.EarlyCodes(), 0);

    const std::array<int, kHandlerBoxes> counts = station.handler_.BoxCounts();
    for (int box = 0; box < kHandlerBoxes; ++box) {
        // Each of the kHandlerBoxes boxes must hold the same count on both sides.
        EXPECT_EQ(station.book_.PhysicalCount(box), counts[box]) << "box " << box;
    }
    EXPECT_THAT(station.closed_, UnorderedElementsAreArray(station.handler_.EmptiedBoxes()));
    EXPECT_THAT(station.notifier_.Messages(), IsEmpty());
}

TEST(SimulatedHandler, AFastAutomaticRunKeepsBothSidesBooksTheSame) {
    SimulatedHandlerOptions options;
    // With a box full at 5 and 200 LEDs over 3 bins, many boxes fill, so the run must close more
    // than 10.
    options.fullCount = 5;
    options.undoShare = 0.1;
    options.minTestMs = kMinTestMs;
    options.countReportEvery = 40;
    options.ledLimit = 200;
    StationAgainstHandler station(std::make_shared<VirtualClock>(), options);
    const RunPlan plan{.leds = options.ledLimit};
    station.Run(plan);
    ExpectSameBooks(station, plan);
    EXPECT_FALSE(station.undone_.empty());
    EXPECT_GT(station.closed_.size(), 10u);
    // The code went out at the minimum test time, or at once after a longer test.
    for (const HandledLed& led : station.handler_.Leds()) {
        // With testMsTo at 50 the delay may not pass 50000 µs.
        EXPECT_LE(led.codeDelayMicros, plan.testMsTo * 1000) << led.codeDelayMicros;
    }
}

TEST(SimulatedHandler, ClearingClosesEveryBoxOnBothSides) {
    SimulatedHandlerOptions options;
    // A box full at 1000 never fills with 30 LEDs, so nothing closes until clearing.
    options.fullCount = 1000;
    options.countReportEvery = 0;
    options.ledLimit = 30;
    StationAgainstHandler station(std::make_shared<VirtualClock>(), options);
    RunPlan plan{.leds = options.ledLimit};
    station.Run(plan);
    EXPECT_THAT(station.closed_, IsEmpty());

    ASSERT_TRUE(station.link_.StartClearing());
    EXPECT_TRUE(station.handler_.Clearing());
    // Three clearing polls, then stop; the handler gets up to about 1000 ms to leave clearing.
    for (int poll = 0; poll < 3; ++poll)
        station.link_.ClearingPollTick();
    station.link_.StopClearing();
    for (int wait = 0; wait < 1000 && station.handler_.Clearing(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(station.handler_.Clearing());

    EXPECT_EQ(station.handler_.BoxCounts(), (std::array<int, kHandlerBoxes>{}));
    int cleared = 0;
    for (const EmptiedBox& box : station.closed_)
        cleared += box.count;
    // All 30 LEDs must come out of the boxes cleared.
    EXPECT_EQ(cleared, plan.leds);
    EXPECT_THAT(station.closed_, UnorderedElementsAreArray(station.handler_.EmptiedBoxes()));
    for (int box = 0; box < kHandlerBoxes; ++box)
        EXPECT_EQ(station.book_.PhysicalCount(box), 0);
}

TEST(SimulatedHandler, WithoutBoxTrackingTheBinIsTheBoxCode) {
    SimulatedHandlerOptions options;
    options.ledLimit = 20;
    StationAgainstHandler station(std::make_shared<VirtualClock>(), options);
    // Without tracking the handler port is not opened and the book is not touched.
    const RunPlan plan{.leds = options.ledLimit, .boxTracking = false};
    station.Run(plan);
    const std::vector<HandledLed> leds = station.handler_.Leds();
    ASSERT_EQ(leds.size(), station.sent_.size());
    for (size_t i = 0; i < leds.size(); ++i)
        EXPECT_EQ(leds[i].box, station.sent_[i]);
    EXPECT_EQ(station.handler_.EarlyCodes(), 0);
}

TEST(SimulatedHandler, ARealTimeRunHoldsTheMinimumTestTime) {
    SimulatedHandlerOptions options;
    options.fullCount = 3;
    options.minTestMs = 6;
    options.indexMicros = 1000;
    options.countReportEvery = 5;
    options.ledLimit = 20;
    // A steady clock runs in real time; test times of 2 to 9 ms lie on both sides of the 6 ms
    // minimum.
    StationAgainstHandler station(std::make_shared<SteadyClock>(), options);
    const RunPlan plan{.leds = options.ledLimit,
                       .minTestMs = 6,
                       .sentBinDelayMs = 1,
                       .testMsFrom = 2,
                       .testMsTo = 9};
    station.Run(plan);
    ExpectSameBooks(station, plan);
}

}  // namespace
}  // namespace led
