/*
 * Checks BoxBook, which keeps each handler box's bin and count, the box under each carrier claw, a
 * queue of recorded drops, and a bin map file that is read at start-up and rewritten as boxes
 * change. Each automatic cycle advances the carrier, allocates a box for the LED's bin and records
 * the drop; Cycle runs these calls in that order. Count reports replace the claws and counts and
 * add back LEDs still on their way. Flag reports confirm boxes flagged twice in a row and close
 * the full ones. Failures to open or save the file are reported through the notifier.
 */
#include "handler/box_book.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/notifier.h"
#include "common/text_file.h"
#include "fake_ports.h"
#include "handler/bin_map_file.h"
#include "support/temp_dir.h"

namespace led {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Machine type passed to every allocation; OnlyTheMachinesHandlerBoxesAreAllocated shows that the
// type limits which boxes may be handed out.
constexpr int kMachineType = 80;

// Every claw is set to kNoBox, so no LED counts as in transit unless a test places a box under a
// claw.
BoxCountReport EmptyReport(int fullCount = 1000) {
    BoxCountReport report;
    report.fullCount = fullCount;
    report.claws.fill(kNoBox);
    return report;
}

class BoxBookTest : public ::testing::Test {
  protected:
    // Writes a bin map with no bin for any box. The file must exist: AMissingBinMap… shows that
    // saving fails once it is removed.
    void SetUp() override {
        BoxBins bins;
        bins.fill(kNoBin);
        WriteBinMap(BinMapFileBytes(bins));
    }

    fs::path BinMapPath() const { return dir_ / "Bin.binmap"; }
    // The ofstream is a temporary, so the file is flushed and closed before this call returns.
    void WriteBinMap(const std::string& bytes) {
        std::ofstream(BinMapPath(), std::ios::binary) << bytes;
    }

    // Box `box` collects `bin` and holds `count` LEDs, as after start-up and a count report.
    void Hold(int box, int bin, int count) {
        BoxBins bins;
        bins.fill(kNoBin);
        bins[box] = bin;
        WriteBinMap(BinMapFileBytes(bins));
        // ASSERT in a void helper ends only the helper; the calling test goes on after the failure
        // is recorded.
        ASSERT_TRUE(book_.LoadBinMap());
        BoxCountReport report = EmptyReport();
        report.counts[box] = count;
        ASSERT_TRUE(book_.ApplyCountReport(report));
    }

    // One automatic cycle of the worker for an LED of `bin`.
    int Cycle(int bin) {
        // The carrier moves before the allocation, as in the worker. An undone drop would mean the
        // drop check fired, which no test using Cycle sets up.
        const std::optional<DropEntry> undone = book_.AdvanceCarrier(ports_);
        EXPECT_FALSE(undone);
        const int box = book_.AllocateBox(bin, kMachineType);
        // Queues the drop and counts the LED into the box; queuedDrops grows by one each cycle
        // until a count report or an undone drop removes entries.
        book_.RecordDrop({bin, box, true});
        return box;
    }

    // Members are built in declaration order: dir_ exists before book_ takes its path, and clock_
    // before ports_ takes a reference to it.
    const testing::TempDir dir_;
    RecordingNotifier notifier_;
    VirtualClock clock_;
    test::FakePorts ports_{clock_};
    BoxBook book_{dir_ / "Bin.binmap", notifier_};
};

// Box 3 already holds bin 7 at 999, so the first LED fills it to the full count of 1000. Bin 7
// then opens box 0, the first box without a bin, which reaches 2 after two LEDs.
TEST_F(BoxBookTest, ABoxIsFilledToTheFullCountThenTheBinOpensTheFirstFreeBox) {
    Hold(3, 7, 999);
    EXPECT_EQ(book_.AllocateBox(7, kMachineType), 3);
    EXPECT_EQ(book_.View().boxes[3].count, 1000);
    EXPECT_EQ(book_.AllocateBox(7, kMachineType), 0);
    EXPECT_EQ(book_.AllocateBox(7, kMachineType), 0);
    const BoxBookView view = book_.View();
    EXPECT_EQ(view.boxes[0].bin, 7);
    EXPECT_EQ(view.boxes[0].count, 2);
}

TEST_F(BoxBookTest, FlaggedBoxesArePassedOverEvenWhenTheyCollectTheBin) {
    Hold(3, 7, 5);
    // Box 3 collects bin 7 but is flagged, so bin 7 skips boxes 0 and 3 and opens box 1; box 3
    // keeps its count of 5.
    book_.ApplyFlagReport({0, 3});  // box 0 is free, box 3 collects bin 7
    EXPECT_EQ(book_.AllocateBox(7, kMachineType), 1);
    EXPECT_EQ(book_.View().boxes[3].count, 5);
}

TEST_F(BoxBookTest, OnlyTheMachinesHandlerBoxesAreAllocated) {
    // With machine type 2, bins 1 and 2 get boxes 0 and 1, bin 3 gets none, and type 0 allows no
    // box at all.
    EXPECT_EQ(book_.AllocateBox(1, 2), 0);
    EXPECT_EQ(book_.AllocateBox(2, 2), 1);
    EXPECT_EQ(book_.AllocateBox(3, 2), kNoBox);
    EXPECT_EQ(book_.AllocateBox(1, 0), kNoBox);
    // More bins than boxes: box 80 and above never go out as a box code.
    for (int bin = 3; bin < 81; ++bin)
        EXPECT_LT(book_.AllocateBox(bin, 500), kHandlerBoxes);
    // By now the loop has given boxes to 78 more bins, and bin 200 finds no box left.
    EXPECT_EQ(book_.AllocateBox(200, 500), kNoBox);
}

TEST_F(BoxBookTest, TheCarrierMovesOneClawPerLedAndSkipsClawTwo) {
    const int box = Cycle(4);
    // Gives the box's claw index, or the claw count when no claw holds the box.
    auto clawOf = [&] {
        const std::vector<int> claws = book_.View().claws;
        EXPECT_EQ(claws.size(), static_cast<size_t>(kCarrierClaws));
        return std::find(claws.begin(), claws.end(), box) - claws.begin();
    };
    EXPECT_EQ(clawOf(), 0);
    book_.AdvanceCarrier(ports_);
    EXPECT_EQ(clawOf(), 1);
    book_.AdvanceCarrier(ports_);
    // Claw 2 is never filled, so the box jumps from claw 1 to claw 3; 101 more steps bring it to
    // claw 104, and the next step takes it off the carrier.
    EXPECT_EQ(clawOf(), 3);
    EXPECT_EQ(book_.View().claws[2], kNoBox);
    for (int cycle = 0; cycle < 101; ++cycle)
        book_.AdvanceCarrier(ports_);
    EXPECT_EQ(clawOf(), 104);
    book_.AdvanceCarrier(ports_);
    EXPECT_EQ(clawOf(), kCarrierClaws);  // left the carrier
}

// Eight cycles fill the queue to kDropQueueDepth. Bit 0x80 on the control input then makes the
// next advance undo the oldest entry: box `first` goes back from 1 to 0, the drop-check claw is
// emptied, and the queue shrinks by one.
TEST_F(BoxBookTest, ARaisedDropCheckUndoesTheOldestOfEightQueuedLeds) {
    const int first = Cycle(4);
    for (int led = 1; led < kDropQueueDepth; ++led)
        Cycle(6);
    ASSERT_EQ(book_.View().queuedDrops, kDropQueueDepth);
    ASSERT_EQ(book_.View().boxes[first].count, 1);

    ports_.SetControlInput(0x80);
    const std::optional<DropEntry> undone = book_.AdvanceCarrier(ports_);
    ASSERT_TRUE(undone);
    EXPECT_EQ(*undone, (DropEntry{4, first, true}));
    const BoxBookView view = book_.View();
    EXPECT_EQ(view.boxes[first].count, 0);
    EXPECT_EQ(view.claws[kDropCheckClaw], kNoBox);
    EXPECT_EQ(view.queuedDrops, kDropQueueDepth - 1);
}

TEST_F(BoxBookTest, WithoutTheDropCheckTheOldestLedStaysOnItsWay) {
    for (int led = 0; led < kDropQueueDepth; ++led)
        Cycle(6);
    // Without bit 0x80 the oldest LED is not undone. It still leaves the queue, and its box 0
    // reaches the drop-check claw with all eight LEDs counted.
    ports_.SetControlInput(0x01);  // only the start request
    EXPECT_FALSE(book_.AdvanceCarrier(ports_));
    const BoxBookView view = book_.View();
    EXPECT_EQ(view.claws[kDropCheckClaw], 0);
    EXPECT_EQ(view.boxes[0].count, kDropQueueDepth);
    EXPECT_EQ(view.queuedDrops, kDropQueueDepth - 1);
    // The eight earlier advances ran with a shorter queue and did not read the port.
    EXPECT_EQ(ports_.ControlReads(), 1);  // the port is read only with a full queue
}

struct TransitCase {
    int claw;
    int box;
    bool inTransit;
};

// Whether an LED is in transit depends on its box's drop position. Box 0 drops at claw 10, so a
// box under claw 9 adds one to the shown count and one under claw 10 does not. PhysicalCount
// always keeps the reported 5.
TEST_F(BoxBookTest, AnLedCountsAsInTransitBeforeItsDropPosition) {
    const TransitCase cases[] = {{12, 2, false}, {12, 3, true},  {64, 79, true},  {65, 79, false},
                                 {9, 0, true},   {10, 0, false}, {103, 40, true}, {104, 40, false}};
    for (const TransitCase& c : cases) {
        BoxCountReport report = EmptyReport();
        report.counts[c.box] = 5;
        report.claws[c.claw] = c.box;
        ASSERT_TRUE(book_.ApplyCountReport(report));
        const int inTransit = c.inTransit ? 1 : 0;
        EXPECT_EQ(book_.View().boxes[c.box].count, 5 + inTransit) << c.claw << " " << c.box;
        EXPECT_EQ(book_.PhysicalCount(c.box), 5) << c.claw << " " << c.box;
    }
}

// Accepting the report empties the queue of three drops, resets box 0 to 0 and takes the report's
// claws. Box 5 shows 11: 10 reported plus the LED under claw 0, while the one under claw 20 is not
// added.
TEST_F(BoxBookTest, ACountReportAddsBackTheLedsStillOnTheirWay) {
    for (int led = 0; led < 3; ++led)
        Cycle(6);
    BoxCountReport report = EmptyReport();
    report.counts[5] = 10;
    report.claws[0] = 5;
    report.claws[20] = 5;  // past box 5's claw 15: already in the box
    EXPECT_TRUE(book_.ApplyCountReport(report));
    const BoxBookView view = book_.View();
    EXPECT_EQ(view.boxes[5].count, 11);
    EXPECT_EQ(book_.PhysicalCount(5), 10);
    EXPECT_EQ(view.boxes[0].count, 0);
    EXPECT_EQ(view.queuedDrops, 0);
    EXPECT_EQ(view.claws[0], 5);
}

TEST_F(BoxBookTest, ACountAboveTheFullCountIsNotAcceptedButItsValuesStay) {
    for (int led = 0; led < 3; ++led)
        Cycle(6);
    // The 20 reported plus one LED in transit makes 21, above the full count, so the report is
    // refused. Its counts and full count are still applied, but the three queued drops stay,
    // unlike in an accepted report.
    BoxCountReport report = EmptyReport(/*fullCount=*/20);
    report.counts[9] = 20;
    report.claws[0] = 9;  // in transit: 21 bound for the box
    EXPECT_FALSE(book_.ApplyCountReport(report));
    const BoxBookView view = book_.View();
    EXPECT_EQ(view.boxes[9].count, 21);
    EXPECT_EQ(view.fullCount, 20);
    EXPECT_EQ(view.queuedDrops, 3);
}

TEST_F(BoxBookTest, ABoxFlaggedTwiceInARowIsConfirmedAndClosedWhenFull) {
    // Box 4 reaches 1000 through 999 plus one in transit, and box 6 holds 1000 with no LED on its
    // way. The first flag report only marks boxes 4 and 6.
    Hold(6, 2, 0);
    BoxCountReport report = EmptyReport();
    report.counts[4] = 999;
    report.claws[3] = 4;  // on its way to box 4: bound for it, not in it
    report.counts[6] = 1000;
    report.claws[30] = 6;  // past box 6's claw: already counted by the handler
    ASSERT_TRUE(book_.ApplyCountReport(report));
    EXPECT_EQ(book_.ApplyFlagReport({4, 6}).confirmed, std::vector<int>{});

    // Boxes 4 and 6 were flagged in both reports, so they are confirmed in ascending order. Only
    // box 6, which collects bin 2, is closed and reset to 0, while box 4 keeps its 1000. Box 11 is
    // new here and is confirmed only by the next report.
    FlagOutcome outcome = book_.ApplyFlagReport({6, 4, 11});
    EXPECT_THAT(outcome.confirmed, ElementsAre(4, 6));
    EXPECT_EQ(outcome.confirmedText, ",   4, 1000,   6, 1000");
    EXPECT_THAT(outcome.closed, ElementsAre(ClosedBox{6, 2, 1000}));
    EXPECT_EQ(book_.View().boxes[6].count, 0);
    EXPECT_EQ(book_.View().boxes[4].count, 1000);

    outcome = book_.ApplyFlagReport({11});
    EXPECT_THAT(outcome.confirmed, ElementsAre(11));
    EXPECT_THAT(outcome.closed, IsEmpty());
}

TEST_F(BoxBookTest, ClearingClosesEveryConfirmedBoxHoldingAnLed) {
    Hold(4, 2, 1);
    book_.ApplyFlagReport({4, 5});
    // With a threshold of 1, box 4 and its single LED are closed. Box 5 is empty and is confirmed
    // without being closed.
    const FlagOutcome outcome = book_.ApplyFlagReport({4, 5}, /*threshold=*/1);
    EXPECT_THAT(outcome.confirmed, ElementsAre(4, 5));
    EXPECT_THAT(outcome.closed, ElementsAre(ClosedBox{4, 2, 1}));
}

// ClearBoxes frees box 0, so bin 4 takes it again. The saved map writes each box on its own CRLF
// line, with 80 for a box without a bin.
TEST_F(BoxBookTest, BinMapAfterClearBoxesAndOneLedOfBinFour) {
    Hold(0, 9, 3);
    book_.ClearBoxes();
    EXPECT_EQ(Cycle(4), 0);

    std::string expected = "BinMapFile:,\r\nBoxnum,      Bin,\r\n0, 4,\r\n";
    for (int box = 1; box < kHandlerBoxes; ++box)
        expected += std::to_string(box) + ", 80,\r\n";
    EXPECT_EQ(ReadFileBytes(BinMapPath()), expected);
}

TEST_F(BoxBookTest, TheBinMapReaderKeepsTheBinOfAnyBoxWithoutAUsableLine) {
    // The box is taken from the line's position, not from its number, so "99,  12" gives box 6 bin
    // 12. Lines with a bin out of range, no number, an empty box field or no comma leave that box
    // without a bin. The final line is read without a line end, and box 8, which has no line, also
    // keeps no bin.
    WriteBinMap(
        "BinMapFile:,\r\nBoxnum,      Bin,\r\n"
        "0, 4,\r\n"
        "1, 81,\r\n"  // not a bin of a box
        "2, -1,\r\n"
        "3, x,\r\n"
        ", 6,\r\n"      // the box-number field must not be empty
        "5 7\r\n"       // no comma
        "99,  12,\r\n"  // the box number written is not read
        "7,3");         // the last line may lack its line end
    ASSERT_TRUE(book_.LoadBinMap());
    const BoxBookView view = book_.View();
    EXPECT_EQ(view.boxes[0].bin, 4);
    for (int box = 1; box <= 5; ++box)
        EXPECT_EQ(view.boxes[box].bin, kNoBin) << box;
    EXPECT_EQ(view.boxes[6].bin, 12);
    EXPECT_EQ(view.boxes[7].bin, 3);
    EXPECT_EQ(view.boxes[8].bin, kNoBin);
    EXPECT_THAT(notifier_.Messages(), IsEmpty());
}

// A failed load reports once. Later saves fail without recreating the file, but only the first
// failure of a run is reported, while the drops keep queueing: 1 plus 5 makes 6.
TEST_F(BoxBookTest, AMissingBinMapIsReportedAtStartUpAndOncePerRunWhenSaving) {
    Cycle(1);
    fs::remove(BinMapPath());
    EXPECT_FALSE(book_.LoadBinMap());
    EXPECT_THAT(notifier_.Messages(), ElementsAre("料盒分级对应文件打开失败!"));
    notifier_.Clear();

    for (int led = 0; led < 5; ++led)
        Cycle(led % 2 + 1);
    EXPECT_THAT(notifier_.Messages(), ElementsAre("文件保存失败!"));
    EXPECT_FALSE(fs::exists(BinMapPath()));
    EXPECT_EQ(book_.View().queuedDrops, 6);  // testing goes on

    // A new run allows the failure to be reported again, so the next failing save adds a second
    // message.
    book_.BeginRun();
    Cycle(1);
    EXPECT_EQ(notifier_.Messages().size(), 2u);
}

}  // namespace
}  // namespace led
