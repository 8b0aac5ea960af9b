/*
 * Tests HandlerLink from the station side. The link asks the handler for status over a serial line
 * and feeds flag and count reports into the BoxBook. It closes boxes confirmed full and writes its
 * answers to the code port, where an acknowledge is 255 then 174. It keeps automatic runs and
 * clearing apart. One fixture talks over a real pseudo-terminal to a simulated handler. Another
 * uses a scripted line with virtual pauses to test chunked reads, attempt limits and read
 * failures. Both record each closed box through the link's listener.
 */
#include "handler/handler_link.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <initializer_list>
#include <optional>
#include <utility>

#include "common/clock.h"
#include "common/notifier.h"
#include "fake_ports.h"
#include "handler/frames.h"
#include "handler/hex_text.h"
#include "handler/termios_serial_port.h"
#include "pty_handler.h"
#include "scripted_serial_port.h"

namespace led {
namespace {

using test::Chunk;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A read that finds nothing queued yet.
Chunk Nothing() {
    return std::vector<uint8_t>{};
}

// Encodes a flag frame with just the listed boxes flagged.
std::vector<uint8_t> FlagFrame(std::initializer_list<int> boxes) {
    std::array<bool, kHandlerBoxes> flagged{};
    for (const int box : boxes)
        flagged[box] = true;
    return EncodeBoxFlagFrame(flagged);
}

// Builds a report with every claw empty and the given counts set.
BoxCountReport CountReport(std::initializer_list<std::pair<int, int>> boxCounts,
                           int fullCount = 1000) {
    BoxCountReport report;
    report.fullCount = fullCount;
    report.claws.fill(kNoBox);
    for (const auto& [box, count] : boxCounts)
        report.counts[box] = count;
    return report;
}

std::vector<uint8_t> CountFrame(std::initializer_list<std::pair<int, int>> boxCounts,
                                int fullCount = 1000) {
    return EncodeBoxCountFrame(CountReport(boxCounts, fullCount));
}

// The station's side: ports, book and link around a serial line given by the test.
class LinkFixture {
  protected:
    // Members are built in declaration order, so notifier_, testClock_, ports_ and book_ exist
    // before link_ takes references to them. Every closed box is appended to closed_ for the tests
    // to compare.
    explicit LinkFixture(SerialPort& serial, Clock& pauses)
        : link_(ports_, serial, book_, testClock_, pauses, notifier_) {
        link_.AddBoxClosedListener([this](const ClosedBox& box) { closed_.push_back(box); });
    }

    RecordingNotifier notifier_;
    VirtualClock testClock_;
    test::FakePorts ports_{testClock_};
    BoxBook book_{"Bin.binmap", notifier_};  // never saved here: no LED is recorded
    HandlerLink link_;
    std::vector<ClosedBox> closed_;
};

// Real pauses, four times as long: on a loaded machine the far end's thread can be scheduled
// later than the 50 ms in which the station expects the first bytes of a report, and these tests
// are about the frames, not the scheduler.
class StretchedPauses final : public Clock {
  public:
    // Only sleeps are stretched: a 50 ms pause sleeps 200 ms, while NowMicros reads the steady
    // clock unchanged.
    int64_t NowMicros() const override { return steady_.NowMicros(); }
    void SleepMicros(int64_t micros) override { steady_.SleepMicros(4 * micros); }

  private:
    SteadyClock steady_;
};

// Over a real pseudo-terminal.
class LinkOverPtyTest : public ::testing::Test, public LinkFixture {
  protected:
    LinkOverPtyTest() : LinkFixture(serial_, pauses_) {}
    void SetUp() override { ASSERT_TRUE(link_.OpenHandlerPort()); }

    test::PtyHandler handler_;
    TermiosSerialPort serial_{handler_.SlavePath()};
    StretchedPauses pauses_;
};

// Box 0 is allocated to bin 3, and the count report puts 1000 in it. The first poll sees box 0
// flagged once, so nothing closes. The second poll confirms the flag, so the box closes as {0, 3,
// 1000} and is acknowledged. The third poll sees the flag again, but box 0 now counts 0, so
// nothing closes and nothing more is written.
TEST_F(LinkOverPtyTest, AFullBoxFlaggedInTwoFramesIsClosedOnceAndAcknowledged) {
    ASSERT_TRUE(link_.BeginAutomaticRun());
    ASSERT_EQ(book_.AllocateBox(3, 80), 0);
    // Box 0 must already hold its count before the flags arrive, or confirming it would close
    // nothing.
    ASSERT_TRUE(book_.ApplyCountReport(CountReport({{0, 1000}})));
    for (int frame = 0; frame < 3; ++frame)
        handler_.Answer(FlagFrame({0}));

    link_.StatusPollTick();
    EXPECT_THAT(closed_, IsEmpty());
    EXPECT_EQ(link_.Display().lastReceivedText, "F123FEFFFFFFFFFFFFFFFFFF");
    link_.StatusPollTick();
    EXPECT_THAT(closed_, ElementsAre(ClosedBox{0, 3, 1000}));
    EXPECT_EQ(ports_.WrittenTo(kCodePort), (std::vector<int>{255, 174}));
    link_.StatusPollTick();  // confirmed again, but now empty

    EXPECT_EQ(handler_.Requests(), 3);
    EXPECT_THAT(closed_, ElementsAre(ClosedBox{0, 3, 1000}));
    EXPECT_EQ(ports_.WrittenTo(kCodePort), (std::vector<int>{255, 174}));
    const LinkDisplay display = link_.Display();
    EXPECT_EQ(display.confirmedCount, 1);
    EXPECT_EQ(display.confirmedText, ",   0, 0");
    EXPECT_EQ(display.lastClosedCount, 1000);
    EXPECT_EQ(book_.View().boxes[0].count, 0);
}

// The first report (box 2 at 1000, full count 1000) is acknowledged and its text kept. The second
// has box 2 at 501 over a full count of 500, so it gets no acknowledge and the shown text stays
// the first, yet the book still takes its values.
TEST_F(LinkOverPtyTest, ACountReportIsAcknowledgedOnlyWhenNoBoxIsOverFull) {
    ASSERT_TRUE(link_.BeginAutomaticRun());
    const std::vector<uint8_t> accepted = CountFrame({{2, 1000}, {79, 17}});
    handler_.Answer(accepted);
    link_.StatusPollTick();
    EXPECT_EQ(ports_.WrittenTo(kCodePort), (std::vector<int>{255, 174}));
    EXPECT_EQ(link_.Display().countReportText, BytesToHexText(accepted));

    handler_.Answer(CountFrame({{2, 501}, {3, 7}}, /*fullCount=*/500));
    link_.StatusPollTick();
    EXPECT_EQ(ports_.WrittenTo(kCodePort), (std::vector<int>{255, 174}));
    EXPECT_EQ(link_.Display().countReportText, BytesToHexText(accepted));
    const BoxBookView view = book_.View();
    EXPECT_EQ(view.boxes[2].count, 501);  // the values stay
    EXPECT_EQ(view.boxes[3].count, 7);
    EXPECT_EQ(view.fullCount, 500);
}

// Before the automatic run, the poll sends no request. Script {1, 0} lets the start poll see bit 0
// raised and TakeStartRequest see it fall, which leaves the cycle busy, so the next status poll
// sends no request either. After EndCycle, exactly one request goes out.
TEST_F(LinkOverPtyTest, NoStatusIsAskedWhileACycleIsBusyOrOutsideAnAutomaticRun) {
    handler_.Answer(FlagFrame({}));
    link_.StatusPollTick();
    ASSERT_TRUE(link_.BeginAutomaticRun());
    ports_.ScriptControlInput({0x01, 0x00});
    link_.StartPollTick();
    std::atomic<bool> running{true};
    ASSERT_TRUE(link_.Handshake().TakeStartRequest(running));
    link_.StatusPollTick();
    EXPECT_EQ(handler_.Requests(), 0);
    link_.Handshake().EndCycle();
    link_.StatusPollTick();
    EXPECT_EQ(handler_.Requests(), 1);
}

TEST_F(LinkOverPtyTest, ClearingIsRefusedDuringAnAutomaticRunAndViceVersa) {
    ASSERT_TRUE(link_.BeginAutomaticRun());
    EXPECT_FALSE(link_.StartClearing());
    EXPECT_THAT(notifier_.Messages(), ElementsAre("请先停止自动测试!"));
    EXPECT_THAT(ports_.Writes(), IsEmpty());
    link_.EndAutomaticRun();

    handler_.Answer(CountFrame({}));
    // Clearing starts only if a count report answers its request, so one is queued first.
    ASSERT_TRUE(link_.StartClearing());
    EXPECT_FALSE(link_.BeginAutomaticRun());
    EXPECT_THAT(notifier_.Messages(), ElementsAre("请先停止自动测试!", "请先停止手动清料!"));
}

// With nothing queued on the line, clearing writes 255, 165, gets no count report, writes 255, 164
// and reports a data fault after its one request.
TEST_F(LinkOverPtyTest, ClearingWithoutACountReportStopsAgainWithADataFault) {
    EXPECT_FALSE(link_.StartClearing());
    EXPECT_FALSE(link_.Clearing());
    EXPECT_THAT(notifier_.Messages(), ElementsAre("数据异常!"));
    EXPECT_EQ(ports_.WrittenTo(kCodePort), (std::vector<int>{255, 165, 255, 164}));
    EXPECT_EQ(handler_.Requests(), 1);
}

// Box 0 is confirmed before clearing, but StartClearing empties the confirmed list and takes the
// new counts. Two flag polls for boxes 7 and 8 close box 7 on the second poll, with kNoBin and its
// count of 3. Box 8 holds no LED and stays open. The clearing poll writes no acknowledge. After
// StopClearing, the poll sends nothing, so the request count stays at 3.
TEST_F(LinkOverPtyTest, TheClearingPollClosesEveryConfirmedBoxHoldingAnLedWithoutAcknowledge) {
    ASSERT_EQ(book_.AllocateBox(5, 80), 0);
    book_.ApplyFlagReport({0});
    book_.ApplyFlagReport({0});  // confirmed before clearing: the lists start afresh
    const std::vector<uint8_t> counts = CountFrame({{7, 3}, {8, 0}}, /*fullCount=*/800);
    handler_.Answer(counts);
    ASSERT_TRUE(link_.StartClearing());
    EXPECT_TRUE(link_.Clearing());
    EXPECT_EQ(link_.Display().clearingReportText, BytesToHexText(counts));
    EXPECT_EQ(book_.View().fullCount, 800);
    EXPECT_THAT(book_.View().confirmed, IsEmpty());

    handler_.Answer(FlagFrame({7, 8}));
    handler_.Answer(FlagFrame({7, 8}));
    link_.ClearingPollTick();
    EXPECT_THAT(closed_, IsEmpty());
    link_.ClearingPollTick();
    EXPECT_THAT(closed_, ElementsAre(ClosedBox{7, kNoBin, 3}));
    EXPECT_EQ(link_.Display().confirmedCount, 0);  // not shown while clearing

    link_.StopClearing();
    EXPECT_FALSE(link_.Clearing());
    link_.ClearingPollTick();
    EXPECT_EQ(handler_.Requests(), 3);
    EXPECT_EQ(ports_.WrittenTo(kCodePort), (std::vector<int>{255, 165, 255, 164}));
    EXPECT_THAT(notifier_.Messages(), IsEmpty());
}

// When the port fails to open, clearing writes only 255, 164 and reports a data fault. An
// automatic run can still begin.
TEST(LinkWithoutPort, APortThatCannotBeOpenedLeavesClearingWithADataFault) {
    TermiosSerialPort missing("/nonexistent/ttyS2");
    VirtualClock pauses;
    // This local struct only re-exports the fixture's protected members for a plain TEST.
    struct Fixture : LinkFixture {
        Fixture(SerialPort& serial, Clock& pauses) : LinkFixture(serial, pauses) {}
        using LinkFixture::link_;
        using LinkFixture::notifier_;
        using LinkFixture::ports_;
    } fixture(missing, pauses);

    EXPECT_FALSE(fixture.link_.OpenHandlerPort());
    EXPECT_FALSE(fixture.link_.StartClearing());
    EXPECT_THAT(fixture.notifier_.Messages(), ElementsAre("打开COM失败!", "数据异常!"));
    EXPECT_EQ(fixture.ports_.WrittenTo(kCodePort), (std::vector<int>{255, 164}));
    ASSERT_TRUE(fixture.link_.BeginAutomaticRun());
    fixture.link_.StatusPollTick();  // nothing to poll
}

// Over a scripted line: chunking, limits and read errors, with virtual pauses.
class LinkOverScriptTest : public ::testing::Test, public LinkFixture {
  protected:
    LinkOverScriptTest() : LinkFixture(serial_, pauses_) {}
    void SetUp() override {
        ASSERT_TRUE(link_.OpenHandlerPort());
        ASSERT_TRUE(link_.BeginAutomaticRun());
    }
    // The end is clamped to the size, so a range past the frame's end, such as 100 to 270, is
    // fine.
    static std::vector<uint8_t> Part(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
        return {bytes.begin() + from, bytes.begin() + std::min(to, bytes.size())};
    }
    bool Acknowledged() const { return ports_.WrittenTo(kCodePort) == std::vector<int>{255, 174}; }

    test::ScriptedSerialPort serial_;
    VirtualClock pauses_;
};

// The frame arrives as one byte, then the next 99, then an empty read, then the rest. It is still
// taken and acknowledged, and the status request is one write of a single byte.
TEST_F(LinkOverScriptTest, AReportSplitAfterItsFirstByteIsStillRecognised) {
    const std::vector<uint8_t> frame = CountFrame({{1, 2}});
    serial_.AnswerNextWrite(
        {Part(frame, 0, 1), Part(frame, 1, 100), Nothing(), Part(frame, 100, 270)});
    link_.StatusPollTick();
    EXPECT_TRUE(Acknowledged());
    EXPECT_EQ(serial_.Writes(), (std::vector<std::vector<uint8_t>>{{0xEF}}));
}

std::vector<uint8_t> Repeated(const std::vector<uint8_t>& bytes, int times) {
    std::vector<uint8_t> all;
    for (int i = 0; i < times; ++i)
        all.insert(all.end(), bytes.begin(), bytes.end());
    return all;
}

// reads is how many serial reads the exchange makes before it gives up.
struct LimitCase {
    const char* what;
    std::vector<Chunk> answer;
    int reads;
};

// With no answer, the exchange gives up after 50 reads. Unknown first bytes end it after one read.
// Once a count header is seen, the limit becomes 450 reads: 2 empty reads plus 450 for the stopped
// count report. A flag frame one byte short ends at 50. A report that is too long, or five frames
// at once, ends at 450. None of these cases writes to the ports, changes the book or shows a
// message.
TEST_F(LinkOverScriptTest, AnExchangeEndsAtItsAttemptLimitWithoutAction) {
    const std::vector<uint8_t> frame = CountFrame({});
    std::vector<uint8_t> longer = frame;
    longer.push_back(0);
    const LimitCase cases[] = {
        {"no answer", {}, 50},
        {"unknown first bytes", {std::vector<uint8_t>{0xAA, 0xBB}}, 1},
        {"a count report that stops", {Nothing(), Nothing(), Part(frame, 0, 2)}, 2 + 450},
        {"a flag report that stops", {Part(FlagFrame({}), 0, 11)}, 50},
        {"a report one byte too long", {longer}, 450},
        {"more than the receive buffer", {Repeated(frame, 5)}, 450},
    };
    for (const LimitCase& c : cases) {
        const int readsBefore = serial_.Reads();
        serial_.AnswerNextWrite(c.answer);
        link_.StatusPollTick();
        EXPECT_EQ(serial_.Reads() - readsBefore, c.reads) << c.what;
        EXPECT_THAT(ports_.Writes(), IsEmpty()) << c.what;
    }
    EXPECT_THAT(book_.View().confirmed, IsEmpty());
    EXPECT_THAT(notifier_.Messages(), IsEmpty());
}

// The short answer F1 23 00 is skipped and the count frame after it is taken. Twelve zero bytes
// fail the header check, so two such polls close nothing. Two flag frames for box 4 close it with
// its count of 9. Only 255, 165 is written.
TEST_F(LinkOverScriptTest, ClearingSkipsOtherAnswersAndItsPollTakesOnlyFlagReports) {
    link_.EndAutomaticRun();
    serial_.AnswerNextWrite({std::vector<uint8_t>{0xF1, 0x23, 0x00}, CountFrame({{4, 9}})});
    ASSERT_TRUE(link_.StartClearing());

    // Twelve bytes that are no BoxFlagFrame would flag every box.
    const std::vector<uint8_t> noFrame(kBoxFlagFrameSize, 0x00);
    for (int poll = 0; poll < 2; ++poll) {
        serial_.AnswerNextWrite({noFrame});
        link_.ClearingPollTick();
    }
    EXPECT_THAT(closed_, IsEmpty());
    for (int poll = 0; poll < 2; ++poll) {
        serial_.AnswerNextWrite({FlagFrame({4})});
        link_.ClearingPollTick();
    }
    EXPECT_THAT(closed_, ElementsAre(ClosedBox{4, kNoBin, 9}));
    EXPECT_EQ(ports_.WrittenTo(kCodePort), (std::vector<int>{255, 165}));
}

// The hook starts a test on the first read of the exchange. The report then arriving is dropped
// unacknowledged, and the book keeps kStartFullCount and a zero count. Once the cycle ends, the
// same report is taken and acknowledged.
TEST_F(LinkOverScriptTest, ACountReportIsNotTakenWhenATestBeganDuringTheExchange) {
    serial_.AnswerNextWrite({CountFrame({{2, 4}}, /*fullCount=*/500)});
    bool testBegun = false;
    serial_.onRead = [&] {
        // std::exchange returns the old value, so only the first read starts a test.
        if (std::exchange(testBegun, true))
            return;
        ports_.ScriptControlInput({0x01, 0x00});
        link_.StartPollTick();
        std::atomic<bool> running{true};
        ASSERT_TRUE(link_.Handshake().TakeStartRequest(running));
    };
    link_.StatusPollTick();
    EXPECT_THAT(ports_.Writes(), IsEmpty());  // no acknowledge: the handler keeps its queue
    EXPECT_EQ(book_.View().fullCount, kStartFullCount);
    EXPECT_EQ(book_.View().boxes[2].count, 0);

    link_.Handshake().EndCycle();
    serial_.AnswerNextWrite({CountFrame({{2, 4}}, /*fullCount=*/500)});
    link_.StatusPollTick();
    EXPECT_TRUE(Acknowledged());
    EXPECT_EQ(book_.View().fullCount, 500);
}

// BeginAutomaticRun, called from the hook while clearing waits for its report, is refused with a
// message. It succeeds once clearing has stopped.
TEST_F(LinkOverScriptTest, NoAutomaticRunBeginsWhileClearingWaitsForTheCountReport) {
    link_.EndAutomaticRun();
    serial_.AnswerNextWrite({Nothing(), CountFrame({})});
    std::optional<bool> begunMeanwhile;
    // Another thread's "自动测试" while the handler's report is still on its way.
    serial_.onRead = [&] {
        if (!begunMeanwhile)
            begunMeanwhile = link_.BeginAutomaticRun();
    };
    ASSERT_TRUE(link_.StartClearing());
    EXPECT_EQ(begunMeanwhile, false);
    EXPECT_FALSE(link_.AutomaticRunning());
    EXPECT_THAT(notifier_.Messages(), ElementsAre("请先停止手动清料!"));

    serial_.onRead = nullptr;
    link_.StopClearing();
    EXPECT_TRUE(link_.BeginAutomaticRun());
}

// After four good bytes, the std::nullopt chunk is a failed read. It brings the message and the
// shutdown request, and the next poll writes nothing, so WriteCount stays 1.
TEST_F(LinkOverScriptTest, AFailedReadAsksToShutDownAndTheLineIsLeftAlone) {
    serial_.AnswerNextWrite({Part(FlagFrame({}), 0, 4), std::nullopt});
    link_.StatusPollTick();
    EXPECT_THAT(notifier_.Messages(), ElementsAre("读串口失败!,点击确定关闭程序"));
    EXPECT_TRUE(link_.ShutdownRequested());
    link_.StatusPollTick();
    EXPECT_EQ(serial_.WriteCount(), 1);
}

// Notes whether the link already asked to shut down when its message came.
class ShutdownProbe final : public Notifier {
  public:
    // Records whether the link had already requested shutdown at the moment the message was shown.
    void Inform(const std::string&) override { askedWhenTold = link->ShutdownRequested(); }
    bool Confirm(const std::string&) override { return true; }

    const HandlerLink* link = nullptr;
    std::optional<bool> askedWhenTold;
};

TEST(LinkReadFailure, TheShutdownIsAskedOnlyOnceTheOperatorHasBeenTold) {
    ShutdownProbe probe;
    VirtualClock clock;
    test::FakePorts ports(clock);
    test::ScriptedSerialPort serial;
    BoxBook book("Bin.binmap", probe);
    // One virtual clock serves as both the test clock and the pause clock.
    HandlerLink link(ports, serial, book, clock, clock, probe);
    probe.link = &link;
    ASSERT_TRUE(link.OpenHandlerPort());
    ASSERT_TRUE(link.BeginAutomaticRun());
    serial.AnswerNextWrite({std::nullopt});
    link.StatusPollTick();
    // A window that shuts down on the request does so after the operator's OK.
    EXPECT_EQ(probe.askedWhenTold, false);
    EXPECT_TRUE(link.ShutdownRequested());
}

}  // namespace
}  // namespace led
