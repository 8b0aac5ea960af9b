/*
 * Checks the hex text helpers and both handler report frames. The flag frame is twelve bytes with
 * header F1 23, and each zero bit in bytes 2 to 11 marks a box. The count frame carries two-byte
 * words, lowest byte first, for each box count and the full count, then one byte per claw. Each
 * decoder returns nothing for a wrong length or header, and encoding then decoding gives back what
 * was sent.
 */
#include "handler/frames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "handler/hex_text.h"

namespace led {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct HexCase {
    const char* text;
    std::vector<uint8_t> bytes;
};

// "EFG0" yields EF and stops because G0 is not a digit pair. "ef0a 7" yields EF 0A: the space
// between pairs is skipped and the lone 7 dropped.
TEST(HexText, ConvertsPairsSkipsSpacesAndStopsAtTheFirstBadPair) {
    const HexCase cases[] = {
        {"EF", {0xEF}}, {"F1 23", {0xF1, 0x23}},  {"EFG0", {0xEF}},
        {"E", {}},      {"ef0a 7", {0xEF, 0x0A}},  // lower case; a lone last character is dropped
        {"E F", {}},                               // a space inside a pair is not a digit
        {"  ", {}},
    };
    for (const HexCase& c : cases)
        EXPECT_EQ(HexTextToBytes(c.text), c.bytes) << c.text;
}

TEST(HexText, BytesBecomeUpperCasePairs) {
    const std::vector<uint8_t> bytes = {0x00, 0x0A, 0xF1, 0xFF};
    EXPECT_EQ(BytesToHexText(bytes), "000AF1FF");
    EXPECT_EQ(HexTextToBytes(BytesToHexText(bytes)), bytes);
}

// Header, then ten bytes of all ones so no box is flagged, with one byte replaced.
std::vector<uint8_t> FlagFrame(int byteIndex, uint8_t value) {
    std::vector<uint8_t> frame = {0xF1, 0x23, 0xFF, 0xFF, 0xFF, 0xFF,
                                  0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    frame[byteIndex] = value;
    return frame;
}

// A clear bit j in byte 2+k flags box 8k+j. Byte 11 holding 0x7F has bit 7 clear, giving 8*9+7 =
// 79. Byte 5 holding 0x5F has bits 5 and 7 clear, giving 29 and 31.
TEST(BoxFlagFrame, AZeroBitFlagsBoxEightKPlusJ) {
    EXPECT_THAT(*DecodeBoxFlagFrame(FlagFrame(2, 0xFF)), IsEmpty());
    EXPECT_THAT(*DecodeBoxFlagFrame(FlagFrame(2, 0xFE)), ElementsAre(0));
    EXPECT_THAT(*DecodeBoxFlagFrame(FlagFrame(11, 0x7F)), ElementsAre(79));
    EXPECT_THAT(*DecodeBoxFlagFrame(FlagFrame(5, 0x5F)), ElementsAre(29, 31));
}

TEST(BoxFlagFrame, OtherBytesAreNoFrame) {
    std::vector<uint8_t> wrongHeader = FlagFrame(1, 0x24);
    std::vector<uint8_t> tooLong = FlagFrame(2, 0xFE);
    tooLong.push_back(0xFF);
    std::vector<uint8_t> tooShort = FlagFrame(2, 0xFE);
    tooShort.pop_back();
    for (const auto& bytes : {wrongHeader, tooLong, tooShort}) {
        EXPECT_FALSE(DecodeBoxFlagFrame(bytes));
    }
}

// Box b's word sits at bytes 2+2b and 3+2b, so box 7 reads 0x34, 0x12 as 0x1234. Untouched box 8
// reads 0x5050. Bytes E8 03 give the full count 1000. Claw c's byte sits at 164+c.
TEST(BoxCountFrame, WordsAreLeastSignificantByteFirst) {
    std::vector<uint8_t> frame(kBoxCountFrameSize, 0x50);  // every claw bound for box 80: empty
    frame[0] = 0xFB;
    frame[1] = 0xCD;
    frame[2 + 2 * 7] = 0x34;  // box 7
    frame[3 + 2 * 7] = 0x12;
    frame[162] = 0xE8;
    frame[163] = 0x03;
    frame[164] = 5;     // claw 0
    frame[268] = 79;    // claw 104
    frame[269] = 0x77;  // not read

    const std::optional<BoxCountReport> report = DecodeBoxCountFrame(frame);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->counts[7], 0x1234);
    EXPECT_EQ(report->counts[8], 0x5050);
    EXPECT_EQ(report->fullCount, 1000);
    EXPECT_EQ(report->claws[0], 5);
    EXPECT_EQ(report->claws[1], kNoBox);
    EXPECT_EQ(report->claws[104], 79);
}

// Claw entries 81 and 255 decode to kNoBox, just like 80.
TEST(BoxCountFrame, AClawEntryAboveEightyReadsAsEmpty) {
    BoxCountReport sent;
    sent.claws.fill(kNoBox);
    std::vector<uint8_t> frame = EncodeBoxCountFrame(sent);
    frame[164 + 3] = 81;
    frame[164 + 4] = 0xFF;
    const std::optional<BoxCountReport> report = DecodeBoxCountFrame(frame);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->claws[3], kNoBox);
    EXPECT_EQ(report->claws[4], kNoBox);
}

// A count frame that carries the flag frame's header is also rejected.
TEST(BoxCountFrame, AReportOfAnyOtherLengthOrHeaderIsNoFrame) {
    const std::vector<uint8_t> frame = EncodeBoxCountFrame({});
    std::vector<uint8_t> longer = frame;
    longer.push_back(0);
    std::vector<uint8_t> shorter(frame.begin(), frame.end() - 1);
    std::vector<uint8_t> flagHeader = frame;
    flagHeader[0] = 0xF1;
    flagHeader[1] = 0x23;
    for (const auto& bytes : {longer, shorter, flagHeader})
        EXPECT_FALSE(DecodeBoxCountFrame(bytes));
}

// Counts reach 79*811 = 64069 and the full count 65535, both within a two-byte word. claw % 81
// puts every value from 0 to 80 into some claw.
TEST(Frames, EncodedReportsDecodeToWhatWasSent) {
    std::array<bool, kHandlerBoxes> flagged{};
    flagged[0] = flagged[9] = flagged[79] = true;
    EXPECT_THAT(*DecodeBoxFlagFrame(EncodeBoxFlagFrame(flagged)), ElementsAre(0, 9, 79));

    BoxCountReport sent;
    for (int box = 0; box < kHandlerBoxes; ++box)
        sent.counts[box] = box * 811;
    sent.fullCount = 65535;
    for (int claw = 0; claw < kCarrierClaws; ++claw)
        sent.claws[claw] = claw % 81;
    const std::optional<BoxCountReport> got = DecodeBoxCountFrame(EncodeBoxCountFrame(sent));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->counts, sent.counts);
    EXPECT_EQ(got->fullCount, sent.fullCount);
    EXPECT_EQ(got->claws, sent.claws);
}

}  // namespace
}  // namespace led
