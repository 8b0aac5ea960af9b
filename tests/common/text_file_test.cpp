/*
 * Checks the text-file helpers. SplitLines accepts both CRLF and LF and keeps empty lines in the
 * middle. A final newline adds no empty line, and empty input gives no lines. Chinese text
 * survives a round trip through GBK, and bytes that cannot be decoded become '?'. GbkTextBuilder
 * encodes each line to GBK and ends it with CRLF.
 */
#include "common/text_file.h"

#include <gtest/gtest.h>

#include "common/gbk.h"

namespace led {
namespace {

TEST(SplitLines, HandlesCrLfLfAndAMissingLastNewline) {
    EXPECT_EQ(SplitLines("a\r\nb\n\r\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(SplitLines("a\r\n"), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(SplitLines("").empty());
}

TEST(Gbk, ChineseTextRoundTripsThroughTheFileCodePage) {
    const std::string utf8 = "Optic:, 超高亮LED";
    const std::string gbk = Utf8ToGbk(utf8);
    EXPECT_EQ(gbk, "Optic:, \xB3\xAC\xB8\xDF\xC1\xC1LED");
    EXPECT_EQ(GbkToUtf8(gbk), utf8);
}

TEST(Gbk, DamagedBytesBecomeQuestionMarks) {
    EXPECT_EQ(GbkToUtf8("ab\xB3"), "ab?");
    EXPECT_EQ(GbkToUtf8("\xFF" "A"), "?A");
}

TEST(GbkTextBuilder, EndsEveryLineWithCrLf) {
    GbkTextBuilder text;
    text.Line("QK00");
    text.Line("低亮LED");
    EXPECT_EQ(text.Bytes(), "QK00\r\n\xB5\xCD\xC1\xC1LED\r\n");
}

}  // namespace
}  // namespace led
