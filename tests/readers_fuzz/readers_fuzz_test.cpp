// Thousands of damaged station files through every reader and checker. Under the address and
// undefined-behaviour sanitizers this shows that no input is read out of bounds. Beyond that,
// whatever a reader makes of a damaged file is something the station writes and reads back
// unchanged, values that index tables stay in range, and every finding points into the file.
#include <gtest/gtest.h>

#include <random>

#include "../engine/sample_recipe.h"
#include "common/field_readers.h"
#include "common/gbk.h"
#include "engine/standard_file.h"
#include "grading/bin_file.h"
#include "setup/default_station.h"
#include "setup/settings_files.h"
#include "support/station_file_text.h"

namespace led {
namespace {

using testing::FixedSaveTime;
using testing::Utf8Lines;

// Fixed counts, so that the test runs in a few seconds under the sanitizers.
constexpr int kRecipeCasesPerSeed = 400;
constexpr int kSettingsCasesPerFile = 1500;
constexpr int kBinFileCases = 600;
constexpr unsigned kRandomSeed = 20240507;

// The sample recipe with a few bins, so that mutations reach every part of the file alike.
constexpr int kFuzzBins = 4;
Recipe FuzzSample() {
    Recipe recipe = testing::SampleRecipe();
    recipe.binTable.ResizeBins(kFuzzBins);
    return recipe;
}

// Damages a valid file the ways files get damaged: flipped and stray bytes, lost and doubled
// lines, cut lines, numbers out of every range, and bytes that are no GBK text.
class Mutator {
  public:
    explicit Mutator(unsigned seed) : random_(seed) {}

    std::string Mutate(std::string bytes) {
        const int rounds = Pick(1, 4);
        for (int i = 0; i < rounds; ++i) {
            MutateOnce(bytes);
        }
        return bytes;
    }

  private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    size_t Position(const std::string& bytes) {
        return static_cast<size_t>(Pick(0, static_cast<int>(bytes.size())));
    }

    // The [begin, end) of a random line, its CR LF excluded.
    std::pair<size_t, size_t> Line(const std::string& bytes) {
        size_t begin = bytes.rfind('\n', Position(bytes));
        begin = begin == std::string::npos ? 0 : begin + 1;
        if (begin > bytes.size()) {
            begin = bytes.size();
        }
        size_t end = bytes.find('\n', begin);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        if (end > begin && bytes[end - 1] == '\r') {
            --end;
        }
        return {begin, end};
    }

    void MutateOnce(std::string& bytes) {
        static const char* const kNumbers[] = {
            "99999999999999999999999",
            "-2147483648",
            "2147483647",
            "2147483648",
            "-0",
            "1e308",
            "-",
            ".",
            "1.2.3",
            "--5",
            "nan",
            "-inf",
            "0x1F",
            "   ",
            "",
            "-999999999999999999999999999999999999999999999999999999999999999999999999.5"};
        const size_t at = Position(bytes);
        switch (Pick(0, 10)) {
            case 0:
                if (!bytes.empty()) {
                    bytes[std::min(at, bytes.size() - 1)] ^= 1 << Pick(0, 7);
                }
                break;
            case 1:
                for (int n = Pick(1, 8); n > 0; --n) {
                    bytes.insert(at, 1, static_cast<char>(Pick(0, 255)));
                }
                break;
            case 2:
                bytes.erase(at, static_cast<size_t>(Pick(1, 16)));
                break;
            case 3: {  // cut a line short
                const auto [begin, end] = Line(bytes);
                const size_t cut =
                    begin + static_cast<size_t>(Pick(0, static_cast<int>(end - begin)));
                bytes.erase(cut, end - cut);
                break;
            }
            case 4: {  // a line twice
                const auto [begin, end] = Line(bytes);
                bytes.insert(begin, bytes.substr(begin, end - begin) + "\r\n");
                break;
            }
            case 5: {  // a line lost
                const auto [begin, end] = Line(bytes);
                bytes.erase(begin, std::min(end + 2, bytes.size()) - begin);
                break;
            }
            case 6: {  // a number out of range
                const size_t digit = bytes.find_first_of("0123456789", at);
                if (digit == std::string::npos) {
                    break;
                }
                size_t end = bytes.find_first_not_of("0123456789.-", digit);
                if (end == std::string::npos) {
                    end = bytes.size();
                }
                bytes.replace(digit, end - digit,
                              kNumbers[Pick(0, static_cast<int>(std::size(kNumbers)) - 1)]);
                break;
            }
            case 7: {  // a long run of digits
                bytes.insert(at, std::string(static_cast<size_t>(Pick(20, 400)), '9'));
                break;
            }
            case 8: {  // GBK pairs, lone lead bytes and bytes GBK does not use
                std::string garbage;
                for (int n = Pick(1, 6); n > 0; --n) {
                    switch (Pick(0, 2)) {
                        case 0:
                            garbage += static_cast<char>(Pick(0x81, 0xFE));
                            garbage += static_cast<char>(Pick(0x40, 0xFE));
                            break;
                        case 1:
                            garbage += static_cast<char>(Pick(0x81, 0xFE));
                            break;
                        default:
                            garbage += static_cast<char>(Pick(0, 1) == 0 ? 0x80 : 0xFF);
                    }
                }
                bytes.insert(at, garbage);
                break;
            }
            case 9: {  // two lines swapped
                const auto first = Line(bytes);
                const auto second = Line(bytes);
                if (first.second <= second.first) {
                    const std::string a = bytes.substr(first.first, first.second - first.first);
                    const std::string b = bytes.substr(second.first, second.second - second.first);
                    bytes.replace(second.first, b.size(), a);
                    bytes.replace(first.first, a.size(), b);
                }
                break;
            }
            default:
                bytes.resize(at);
        }
    }

    std::mt19937 random_;
};

void ExpectFindingsOnLines(const std::vector<FormatFinding>& findings, size_t line_count,
                           const std::string& file) {
    for (const FormatFinding& finding : findings) {
        ASSERT_GE(finding.line, 0) << file;
        ASSERT_LE(finding.line, static_cast<int>(line_count) + 1) << file;
        ASSERT_FALSE(finding.message.empty()) << file;
    }
}

// The field readers convert at most 64 characters of a number, so a longer run of digits is no
// value the station writes, and it cannot be expected to read back as it was written.
bool HasOverlongNumber(std::string_view bytes) {
    size_t run = 0;
    for (const char c : bytes) {
        run = kDigitsPointMinus.find(c) == std::string_view::npos ? 0 : run + 1;
        if (run >= 60) {
            return true;
        }
    }
    return false;
}

// Bytes printable in a failure message.
std::string Shown(const std::string& bytes) {
    return GbkToUtf8(bytes).substr(0, 6000);
}

TEST(ReadersFuzz, StandardFileReaderAndChecker) {
    Mutator mutator(kRandomSeed);
    const Recipe sample = FuzzSample();
    const std::string seeds[] = {WriteStandardFile(sample, FixedSaveTime()),
                                 WriteStandardFile(DefaultRecipe(50), FixedSaveTime())};
    const int machine_types[] = {1, kFuzzBins, 50};
    int case_number = 0;
    for (const std::string& seed : seeds) {
        for (int i = 0; i < kRecipeCasesPerSeed; ++i, ++case_number) {
            const std::string bytes = mutator.Mutate(seed);
            const std::vector<std::string> lines = Utf8Lines(bytes);
            const int machine_type = machine_types[case_number % std::size(machine_types)];
            const bool is_recipe = !lines.empty() && FieldCursor(lines.front()).Word() == "QK00";

            Recipe over_sample = sample;
            ASSERT_EQ(ReadStandardFile(lines, machine_type, over_sample), is_recipe);
            Recipe fresh;
            fresh.binTable.ResizeBins(machine_type);  // the station's table has the machine's bins
            ASSERT_EQ(ReadStandardFile(lines, machine_type, fresh), is_recipe);
            const std::vector<FormatFinding> findings = CheckStandardFile(lines, machine_type);
            ExpectFindingsOnLines(findings, lines.size(), Shown(bytes));
            if (!is_recipe) {
                ASSERT_FALSE(findings.empty()) << Shown(bytes);
                continue;
            }
            for (const int bin : {fresh.intFailBin, fresh.DeadLed[1], fresh.DeadLed[2]}) {
                ASSERT_GE(bin, 0) << Shown(bytes);
            }
            ASSERT_TRUE(fresh.intChip >= 0 && fresh.intChip <= 5) << Shown(bytes);
            ASSERT_LE(fresh.binTable.ColumnTotal(), kMaxBinColumns) << Shown(bytes);

            // Whatever the reader makes of a file, the station writes and reads back unchanged;
            // and a file the checker passes is written as one it passes again.
            if (HasOverlongNumber(bytes)) {
                continue;
            }
            const std::string written = WriteStandardFile(fresh, FixedSaveTime());
            Recipe again;
            again.binTable.ResizeBins(machine_type);
            ASSERT_TRUE(ReadStandardFile(Utf8Lines(written), machine_type, again));
            ASSERT_EQ(WriteStandardFile(again, FixedSaveTime()), written) << Shown(bytes);
            if (findings.empty()) {
                ASSERT_EQ(CheckStandardFile(Utf8Lines(written), machine_type),
                          std::vector<FormatFinding>())
                    << Shown(bytes);
            }
        }
    }
}

TEST(ReadersFuzz, SettingsReadersAndCheckers) {
    Mutator mutator(kRandomSeed + 1);
    SystemSettings system = DefaultSystemSettings();
    system.VRoffsetB = -0.25;
    SpectrometerSettings spectrometer = DefaultSpectrometerSettings();
    spectrometer.ThirdCoeff = -0.000002;
    const std::string system_seed = WriteSystemSettings(system);
    const std::string spectrometer_seed = WriteSpectrometerSettings(spectrometer);
    for (int i = 0; i < kSettingsCasesPerFile; ++i) {
        // Whatever a reader takes from a file, its writer writes and it reads back the same.
        const std::string system_bytes = mutator.Mutate(system_seed);
        const std::vector<std::string> system_lines = Utf8Lines(system_bytes);
        SystemSettings read_system = system;
        ReadSystemSettings(system_lines, read_system);
        ASSERT_GE(read_system.MachineType, 1) << Shown(system_bytes);
        ASSERT_LE(read_system.MachineType, kMaxBins) << Shown(system_bytes);
        ExpectFindingsOnLines(CheckSystemSettings(system_lines), system_lines.size(),
                              Shown(system_bytes));
        if (!HasOverlongNumber(system_bytes)) {
            const std::string written = WriteSystemSettings(read_system);
            SystemSettings again;
            ReadSystemSettings(Utf8Lines(written), again);
            ASSERT_EQ(WriteSystemSettings(again), written) << Shown(system_bytes);
        }

        const std::string spectrometer_bytes = mutator.Mutate(spectrometer_seed);
        const std::vector<std::string> spectrometer_lines = Utf8Lines(spectrometer_bytes);
        SpectrometerSettings read_spectrometer = spectrometer;
        ReadSpectrometerSettings(spectrometer_lines, read_spectrometer);
        ExpectFindingsOnLines(CheckSpectrometerSettings(spectrometer_lines),
                              spectrometer_lines.size(), Shown(spectrometer_bytes));
        if (!HasOverlongNumber(spectrometer_bytes)) {
            const std::string written = WriteSpectrometerSettings(read_spectrometer);
            SpectrometerSettings again;
            ReadSpectrometerSettings(Utf8Lines(written), again);
            ASSERT_EQ(WriteSpectrometerSettings(again), written) << Shown(spectrometer_bytes);
        }
    }
}

TEST(ReadersFuzz, BinFileReaderAndChecker) {
    Mutator mutator(kRandomSeed + 2);
    const BinTable sample = FuzzSample().binTable;
    const std::string seed = WriteBinFile(sample, FixedSaveTime());
    for (int i = 0; i < kBinFileCases; ++i) {
        const std::string bytes = mutator.Mutate(seed);
        const std::vector<std::string> lines = Utf8Lines(bytes);
        const bool is_bin_file = !lines.empty() && FieldCursor(lines.front()).Word() == "QK01";
        BinTable table = sample;
        ASSERT_EQ(ReadBinFile(lines, table), is_bin_file);
        ASSERT_LE(table.ColumnTotal(), kMaxBinColumns);
        ASSERT_EQ(table.BinCount(), sample.BinCount());
        const std::vector<FormatFinding> findings = CheckBinFile(lines);
        ExpectFindingsOnLines(findings, lines.size(), Shown(bytes));
        if (!is_bin_file || HasOverlongNumber(bytes)) {
            continue;
        }
        const std::string written = WriteBinFile(table, FixedSaveTime());
        BinTable again = sample;
        ASSERT_TRUE(ReadBinFile(Utf8Lines(written), again));
        ASSERT_EQ(WriteBinFile(again, FixedSaveTime()), written) << Shown(bytes);
    }
}

}  // namespace
}  // namespace led
