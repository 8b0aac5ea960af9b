// `ledstation run` end to end: a new station folder, a headless run of the default lot and the
// data log it leaves.
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <numeric>

#include "common/printf.h"
#include "common/text_file.h"
#include "support/ledstation_program.h"
#include "support/temp_dir.h"

namespace led {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::RunLedstation;

// Splits on every comma and trims spaces at both ends of each field. A trailing comma yields a
// final empty field, and an empty line yields one empty field. Example: "1,  2.5 ,    " gives
// {"1", "2.5", ""}.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t comma; (comma = line.find(',', start)) != std::string::npos; start = comma + 1)
        fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    for (std::string& field : fields) {
        const size_t first = field.find_first_not_of(' ');
        field = first == std::string::npos
                    ? ""
                    : field.substr(first, field.find_last_not_of(' ') - first + 1);
    }
    return fields;
}

// What the checks read from a data log.
struct DataLog {
    int total = 0;
    int good = 0;
    int failed = 0;
    std::string yield;
    std::vector<int> binCounts;
    std::vector<std::string> dataHead;
    std::vector<std::vector<std::string>> dataLines;
};

// The log is first read as raw bytes to check that it uses CRLF line ends, then decoded from GBK
// into lines. Three heading lines are looked for. The line after the counts heading gives total,
// good, failed and yield. Each line after the BIN table header, up to a blank line, adds the
// second field as one bin count. The line after the data heading is the column header, and every
// later line is a data row. A section that is missing leaves its defaults.
DataLog ReadLog(const fs::path& path) {
    const std::optional<std::string> bytes = ReadFileBytes(path);
    EXPECT_TRUE(bytes);
    EXPECT_NE(bytes->find("\r\n"), std::string::npos);
    const std::vector<std::string> lines = *ReadGbkLines(path);
    DataLog log;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with("测试灯总数")) {
            const auto counts = Fields(lines[i + 1]);
            log.total = std::stoi(counts.at(0));
            log.good = std::stoi(counts.at(1));
            log.failed = std::stoi(counts.at(2));
            log.yield = counts.at(3);
        } else if (lines[i] == "BIN,    NUM,   PERCENTAGE") {
            for (size_t b = i + 1; b < lines.size() && !lines[b].empty(); ++b)
                log.binCounts.push_back(std::stoi(Fields(lines[b]).at(1)));
        } else if (lines[i] == "测试数据如下") {
            log.dataHead = Fields(lines.at(i + 1));
            for (size_t d = i + 2; d < lines.size(); ++d)
                log.dataLines.push_back(Fields(lines[d]));
        }
    }
    return log;
}

class RunVerbTest : public ::testing::Test {
  protected:
    // Every test starts from a new station folder made by `init`; the ASSERT stops the test if
    // that fails.
    void SetUp() override {
        const ProgramRun init = RunLedstation("init " + station_);
        ASSERT_EQ(init.exitCode, 0) << init.output;
    }

    const testing::TempDir dir_;
    // Declared after dir_, so it is built from an existing temporary folder.
    const std::string station_ = (dir_ / "station").string();
};

TEST_F(RunVerbTest, AFastContinuousRunOfTheDefaultLotLeavesALogWhoseCountsAddUp) {
    const fs::path log_path = dir_ / "run.Log";
    const ProgramRun run =
        RunLedstation("run --station-dir " + station_ +
                      " --mode continuous --count 1000 --fast --log " + log_path.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("tested 1000,"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("data log: " + log_path.string()), std::string::npos);

    const DataLog log = ReadLog(log_path);
    EXPECT_EQ(log.total, 1000);
    EXPECT_EQ(log.good + log.failed, log.total);
    // The yield has two decimals and a percent sign: 953 good out of 1000 must read "95.30%".
    EXPECT_EQ(log.yield, Printf("%0.2f%%", log.good * 100.0 / log.total));
    // The log lists exactly 50 bins, and their counts must add up to the total tested.
    EXPECT_EQ(static_cast<int>(log.binCounts.size()), 50);
    EXPECT_EQ(std::accumulate(log.binCounts.begin(), log.binCounts.end(), 0), log.total);
    // The default lot is sorted into many bins, with a few failures.
    const int busyBins = static_cast<int>(std::count_if(
        log.binCounts.begin(), log.binCounts.begin() + 42, [](int n) { return n >= 30; }));
    EXPECT_GE(busyBins, 6);
    EXPECT_GT(log.good, 900);
    EXPECT_LT(log.good, 995);

    ASSERT_EQ(log.dataLines.size(), 1000u);
    ASSERT_EQ(log.dataHead.front(), "Num");
    for (size_t i = 0; i < log.dataLines.size(); ++i) {
        const std::vector<std::string>& line = log.dataLines[i];
        // Each data line ends with a comma and spaces, which Fields turns into one extra empty
        // field beyond the header's.
        ASSERT_EQ(line.size(), log.dataHead.size() + 1) << "line " << i;  // ends with ",    "
        // The Num column counts rows from 1.
        EXPECT_EQ(line.front(), std::to_string(i + 1));
        EXPECT_EQ(line.back(), "");
    }
}

TEST_F(RunVerbTest, TheSameSeedGivesTheSameLedsInEveryMode) {
    // Each mode writes its own log with seed 5, and only the data rows are compared, so equal rows
    // mean the same LEDs in every mode.
    const auto data_of = [&](const std::string& mode, const std::string& name) {
        const fs::path log_path = dir_ / name;
        const ProgramRun run = RunLedstation("run --station-dir " + station_ + " --mode " + mode +
                                             " --count 40 --seed 5 --log " + log_path.string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return ReadLog(log_path).dataLines;
    };
    const auto single = data_of("single", "single.Log");
    ASSERT_EQ(single.size(), 40u);
    EXPECT_EQ(data_of("continuous", "continuous.Log"), single);
    EXPECT_EQ(data_of("retest", "retest.Log"), single);
    // The simulated handler brings the same LEDs, one per request.
    EXPECT_EQ(data_of("auto", "auto.Log"), single);
}

TEST_F(RunVerbTest, AnAutomaticRunWithBoxTrackingClosesTheFullBoxesAndKeepsTheBinMap) {
    const fs::path log_path = dir_ / "auto.Log";
    const fs::path bin_map = fs::path(station_) / "System" / "Bin.binmap";
    // Bin map bytes taken before the run, so the final check proves the run rewrote the file.
    const std::optional<std::string> free_boxes = ReadFileBytes(bin_map);
    const ProgramRun run = RunLedstation("run --station-dir " + station_ +
                                         " --mode auto --box-tracking --count 400 --full-count 10"
                                         " --undo-share 0.05 --log " +
                                         log_path.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;

    int undone = -1;
    int closed = -1;
    const size_t at = run.output.find("automatic: 400 LEDs, ");
    ASSERT_NE(at, std::string::npos) << run.output;
    // %*d skips the rate; sscanf returns 2 only when both the undone and closed numbers were read.
    ASSERT_EQ(std::sscanf(run.output.c_str() + at,
                          "automatic: 400 LEDs, %*d LEDs/s, %d drops "
                          "undone, %d boxes closed",
                          &undone, &closed),
              2)
        << run.output;
    EXPECT_GT(undone, 0);
    EXPECT_GT(closed, 10);
    int closed_lines = 0;
    // Each search restarts one byte past the last match, so every box-closed line is counted once.
    for (size_t line = run.output.find("料盒 "); line != std::string::npos;
         line = run.output.find("料盒 ", line + 1)) {
        int box = -1;
        int bin = -1;
        int quantity = -1;
        ASSERT_EQ(std::sscanf(run.output.c_str() + line, "料盒 %d 已满: BIN %d, 数量 %d", &box,
                              &bin, &quantity),
                  3);
        EXPECT_EQ(quantity, 10);
        ++closed_lines;
    }
    EXPECT_EQ(closed_lines, closed);

    // The counters leave out the LEDs whose drop the handler called back.
    const DataLog log = ReadLog(log_path);
    // Undone drops are left out of the counters, yet all 400 LEDs still get a data line.
    EXPECT_EQ(log.total, 400 - undone);
    EXPECT_EQ(log.dataLines.size(), 400u);
    EXPECT_NE(ReadFileBytes(bin_map), free_boxes);
}

TEST_F(RunVerbTest, AStationThatCannotStartOrWrongArgumentsEndTheRun) {
    // Without System.sys the station cannot start, so the run ends with exit code 1 and both
    // failure messages.
    fs::remove(fs::path(station_) / "System" / "System.sys");
    const ProgramRun missing = RunLedstation("run --station-dir " + station_);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("文件System.sys打开失败!"), std::string::npos);
    EXPECT_NE(missing.output.find("初始化失败!"), std::string::npos);

    // Argument errors end with code 2, apart from the start failure's 1: an unknown mode or lot, a
    // zero count or full count, an undo share above 1, or an option with no value.
    EXPECT_EQ(RunLedstation("run --mode sometimes").exitCode, 2);
    EXPECT_EQ(RunLedstation("run --count 0").exitCode, 2);
    EXPECT_EQ(RunLedstation("run --count").exitCode, 2);
    EXPECT_EQ(RunLedstation("run --lot nosuchlot").exitCode, 2);
    EXPECT_EQ(RunLedstation("run --mode auto --full-count 0").exitCode, 2);
    EXPECT_EQ(RunLedstation("run --mode auto --undo-share 1.5").exitCode, 2);
    EXPECT_EQ(RunLedstation("run --handler-port").exitCode, 2);
}

TEST_F(RunVerbTest, WithoutTheHandlersSerialLineBoxTrackingTellsSoAndTestsOn) {
    // Opening a device path that does not exist fails; the run reports it and still tests all 5
    // LEDs with exit code 0.
    const ProgramRun run = RunLedstation("run --station-dir " + station_ +
                                         " --mode auto --box-tracking --count 5"
                                         " --handler-port /nonexistent/ttyS2");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("打开COM失败!"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("automatic: 5 LEDs"), std::string::npos) << run.output;
}

TEST_F(RunVerbTest, ALogThatCannotBeWrittenIsReported) {
    // A log path inside missing folders cannot be written, so the run reports the save failure and
    // exits with 1.
    const ProgramRun run = RunLedstation("run --station-dir " + station_ + " --count 3 --log " +
                                         (dir_ / "no" / "such" / "dir" / "x.Log").string());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("测试数据保存失败!"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace led
