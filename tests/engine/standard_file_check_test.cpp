/*
 * Feeds CheckStandardFile the lines written from SampleRecipe and expects no findings. It then
 * spoils one line at a time and expects a finding whose message contains a given phrase. Each
 * finding carries a 1-based line number, or 0 when it concerns the whole file. A last test checks
 * bin lines beyond a smaller machine and a file cut off before a required line.
 */
#include <gtest/gtest.h>

#include "engine/standard_file.h"
#include "sample_recipe.h"

namespace led {
namespace {

using testing::kSampleBins;
using testing::LineStarting;
using testing::SampleLines;

TEST(CheckStandardFile, FindsNothingInAWrittenFile) {
    // A file just written from a valid recipe must give an empty list of findings.
    EXPECT_EQ(CheckStandardFile(SampleLines(), kSampleBins), std::vector<FormatFinding>());
}

TEST(CheckStandardFile, ReportsEachFaultOnItsLine) {
    struct Case {
        // Each case names the line to replace, the bad text that replaces it, and a phrase the
        // finding must contain.
        const char* line_start;  // the first line that starts so is replaced
        const char* replacement;
        const char* message_part;
    } cases[] = {
        {"QK00", "QK01   2024-5-7 9:3", "not \"QK00\""},
        {"intChip:", "intChip:,     6", "intChip 6 is outside 0..5"},
        {"intChipType", "intChipType:,     18", "intChipType 18 is outside 0..17"},
        {"intPackageway", "intPackageway:,     0",
         "intPackageway 0 does not follow intChipType 12"},
        {"intFailBin", "intFailBin:,   -2", "intFailBin is -2: below 0"},
        {"intFailBin", "intFailBin:,   60", "intFailBin is 60: not below the machine's 60 bins"},
        {"DeadLed", "DeadLed:, 1,-1,58,56", "dead-LED bin of chip 1 is -1: below 0"},
        {"TestWay", "TestWy:,     1", "expected the \"TestWay:,\" line"},
        {" Wafer 1:", " Wafer 1:, 6, false, true, 1", "says false for optical items"},
        {" Wafer 1:", " Wafer 1:, 6, true, true, 0", "gives 0 reverse items, the items hold 1"},
        {" Wafer 3:", " Wafer 3:, 19, false, false, 0", "item count 19 is above 18"},
        {" 1 ,", " 1 ,    IRX,       3,  5,  0.1,   0,    10,  41, False, 0, 0, offset, 1, 0",
         "\"IRX\" is not a test type"},
        {" 1 ,", " 1 ,    VF(2)(3)abcd, 3,  5,  0.1,   0,    10,  41, False, 0, 0, offset, 1, 0",
         "longer than 11 characters"},
        {" 1 ,", " 1 ,    IR,       3,  5,  0.1,   0,    10,  -1, False, 0, 0, offset, 1, 0",
         "IR FailBin is -1: below 0"},
        {" 1 ,", " 1 ,    IR,       3,  5,  0.1,   zero, 10,  41, False, 0, 0, offset, 1, 0",
         "IR Min: \"zero\" is not a number"},
        {" 1 ,", " 1 ,    IR,       3,  5,  0.1,   0,    10,  41, false, 0, 0, offset, 1, 0",
         "ContTest \"false\" is neither True nor False"},
        {" 1 ,", " 1 ,    IR,       3,  5,  0.1,   0,    10,  41, False, 0, 0, offset",
         "item IR has 10 fields after its name, 12 expected"},
        {" 2 ,", " 7 ,    VF,       1,  5,  20,  2.6,   3.6,  42, True, 3.1, 0, offset, 1, 0.02",
         "item number 2 expected"},
        {"    XYZ:", "    XYZ: point1_X 0.33,  point1_Y 0.33", "point2_X has no number"},
        {"Optic", "Optic:, bright", "Optic \"bright\" is none of"},
        {"IntegrationTime", "IntegrationTime:, 0.5", "below 1.0 ms and is read as 1.0"},
        {"Classification", "Classification:,    40,    40,    23", "column total 103 is above 102"},
        {"BIN,    NAME,      ", "BIN,    NAME,      C1-XYZ,",
         "names 1 columns, the counts give 102"},
        {"1,   B1,", "-1,   B1,   1.0,", "bin number -1 is below 0"},
        {"1,   B1,", "2,   B1,   1.0,", "bin number 2 where bin 1 is expected"},
        {"1,   B1,", "1,   B1,   1.0,    x7,", "bin 1 holds 2 values, the table has 102 columns"},
    };
    for (const Case& c : cases) {
        // Each case starts again from fresh sample lines, so only one fault is present at a time.
        std::vector<std::string> lines = SampleLines();
        const size_t index = LineStarting(lines, c.line_start);
        lines[index] = c.replacement;
        const std::vector<FormatFinding> findings = CheckStandardFile(lines, kSampleBins);
        const bool found = std::any_of(findings.begin(), findings.end(), [&](const auto& f) {
            // Findings count lines from 1, so the replaced index is shifted by one. A finding at 0
            // is also accepted for faults that are not tied to a line.
            return f.message.find(c.message_part) != std::string::npos &&
                   (f.line == static_cast<int>(index) + 1 || f.line == 0);
        });
        // On failure, the first finding is printed so that a wrong message or line can be told
        // apart from no finding at all.
        EXPECT_TRUE(found) << c.replacement << "\n first finding: "
                           << (findings.empty()
                                   ? "none"
                                   : std::to_string(findings[0].line) + ": " + findings[0].message);
    }
}

TEST(CheckStandardFile, ReportsTheEndOfTheFileAndBinLinesBeyondTheMachine) {
    std::vector<std::string> lines = SampleLines();
    const std::vector<FormatFinding> findings = CheckStandardFile(lines, 20);
    const auto beyond = std::find_if(findings.begin(), findings.end(), [](const auto& finding) {
        return finding.message.find("beyond the machine's 20 bins") != std::string::npos;
    });
    ASSERT_NE(beyond, findings.end());
    EXPECT_EQ(beyond->line, static_cast<int>(LineStarting(lines, "20,")) + 1);
    EXPECT_NE(beyond->message.find("40 bin lines"), std::string::npos) << beyond->message;

    // The lines are cut just before chip 1's POLVoltage line, so exactly one finding is expected:
    // a line-0 report naming the line that the file ended before.
    lines.resize(LineStarting(lines, "POLVoltage"));
    const std::vector<FormatFinding> ended = CheckStandardFile(lines, kSampleBins);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], (FormatFinding{0, "the file ends before the \"POLVoltage:,\" line"}));
}

}  // namespace
}  // namespace led
