/*
 * Table-driven checks of the helpers that read "name:, value" lines. SkipToDigitInt takes the
 * first run of digits, so a minus sign is lost. It gives nullopt when there are no digits or the
 * run does not fit in an int. RunValue reads the run of characters from the given set the way atof
 * would: "1.2.3" gives 1.2, a lone "-" gives 0.0, and a text with no character from the set gives
 * nullopt. Without '-' in the set, "-12.5" reads as 12.5. ParseInt reads like %d, with leading
 * spaces and a sign, and rejects values outside the int range.
 */
#include "common/field_readers.h"

#include <gtest/gtest.h>

namespace led {
namespace {

TEST(SkipToDigitInt, ReadsTheFirstDigitRunAndLosesTheSign) {
    struct Case {
        const char* text;
        std::optional<int> expected;
    } cases[] = {
        {"MachineType:, 50", 50},  {"Mintesttime:, -20", 20}, {"Pixels:,      2048", 2048},
        {"no digits here", std::nullopt}, {"", std::nullopt}, {"x:, 99999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SkipToDigitInt(c.text), c.expected) << c.text;
}

TEST(RunValue, TakesTheRunOfTheSetAsAtofWould) {
    struct Case {
        const char* text;
        std::string_view set;
        std::optional<double> expected;
    } cases[] = {
        {"VRoffsetB:, -0.250", kDigitsPointMinus, -0.25},
        {"Intecept:,    -12.5", kDigitsAndPoint, 12.5},
        {"SecondCoeff:, -0.000012", kDigitsPointMinus, -0.000012},
        {"x:, 1.2.3", kDigitsAndPoint, 1.2},
        {"x:, -", kDigitsPointMinus, 0.0},
        {"x:, none", kDigitsAndPoint, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(RunValue(c.text, c.set), c.expected) << c.text;
}

TEST(ParseInt, ReadsLikePercentD) {
    EXPECT_EQ(ParseInt("  -17abc"), -17);
    EXPECT_EQ(ParseInt("+5"), 5);
    EXPECT_EQ(ParseInt("abc"), std::nullopt);
    EXPECT_EQ(ParseInt("-"), std::nullopt);
    EXPECT_EQ(ParseInt("2147483648"), std::nullopt);
    EXPECT_EQ(ParseInt("-2147483648"), INT32_MIN);
}

// The cursor moves only forward. SkipTo stops on the first listed character without passing it,
// Until stops before the separator, and SkipPast steps over it. At the end of the line, SkipPast
// returns false and Int gives nullopt.
TEST(FieldCursor, WalksAnItemLine) {
    FieldCursor cursor(" 2 ,    VF(2),       5,         -3.500000,  20.0, True");
    EXPECT_EQ(cursor.Word(), "2");
    EXPECT_TRUE(cursor.SkipTo("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    EXPECT_EQ(cursor.Until(','), "VF(2)");
    EXPECT_TRUE(cursor.SkipPast(','));
    EXPECT_EQ(cursor.Int(), 5);
    EXPECT_TRUE(cursor.SkipPast(','));
    EXPECT_EQ(cursor.Run(kDigitsPointMinus), "-3.500000");
    EXPECT_TRUE(cursor.SkipPast(','));
    EXPECT_EQ(cursor.Run(kDigitsAndPoint), "20.0");
    EXPECT_TRUE(cursor.SkipPast(','));
    EXPECT_EQ(cursor.Word(), "True");
    EXPECT_TRUE(cursor.AtEnd());
    EXPECT_FALSE(cursor.SkipPast(','));
    EXPECT_EQ(cursor.Int(), std::nullopt);
}

// Runs of separators, and separators at either end, produce no empty words; a character outside
// the set stays inside its word.
TEST(SplitWords, TakesTheRunsBetweenSeparatorsAndNoEmptyOnes) {
    using Words = std::vector<std::string_view>;
    EXPECT_EQ(SplitWords("  380.5\t 0.25  ", " \t"), (Words{"380.5", "0.25"}));
    EXPECT_EQ(SplitWords("400,;0.5;", " \t,;"), (Words{"400", "0.5"}));
    EXPECT_EQ(SplitWords("a,b", " "), (Words{"a,b"}));
    EXPECT_EQ(SplitWords(" \t ", " \t"), Words{});
}

}  // namespace
}  // namespace led
