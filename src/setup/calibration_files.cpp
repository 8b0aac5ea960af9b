/*
 * Reads, writes and checks the spectrometer's plain-text calibration, dark, spectrum and lamp
 * files. A Layout gives each format's column count and names. Readers go through ReadRows, which
 * trims trailing blank lines, caps the data at 2048 lines and stops at the first bad line;
 * PixelColumn then pads each column to 2048 values. Checkers go through CheckLines, which keeps
 * going to collect every finding rather than stopping. Writers always emit 2048 CR LF lines, using
 * ValueAt to write 0 for pixels the data does not reach.
 */
#include "setup/calibration_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "common/field_readers.h"
#include "common/printf.h"

namespace led {
namespace {

// Words are separated by spaces and tabs only.
constexpr std::string_view kBlanks = " \t";
constexpr int kMaxColumns = 4;
using Row = std::array<double, kMaxColumns>;

// What one line of a file holds.
struct Layout {
    int columns;
    const char* names;
    // Only layouts with this flag get the "fewer than 2048 pixels" finding.
    bool onePixelPerLine;  // 2048 lines expected
};
constexpr Layout kCalibrationLayout{4, "R, D, E and C", true};
constexpr Layout kDarkLayout{3, "the darks of chips 1, 2 and 3", true};
constexpr Layout kSpectrumLayout{1, "the pixel's value", true};
constexpr Layout kLampLayout{2, "wavelength and irradiance", false};

// The lines up to the last one that is not blank.
std::size_t DataLineCount(const std::vector<std::string>& lines) {
    std::size_t n = lines.size();
    // Only trailing blank lines are dropped. A blank line inside the data stays, holds zero words
    // and so fails ParseRow.
    while (n > 0 && lines[n - 1].find_first_not_of(kBlanks) == std::string::npos)
        --n;
    return n;
}

// Fills row from the line's first words; what is wrong with the line when it cannot.
std::optional<std::string> ParseRow(std::string_view line, const Layout& layout, Row& row,
                                    std::size_t& word_count) {
    const std::vector<std::string_view> words = SplitWords(line, kBlanks);
    word_count = words.size();
    // Too few words is an error, but extra words after the needed columns are accepted.
    if (words.size() < static_cast<std::size_t>(layout.columns)) {
        return Printf("holds %zu of %d numbers (%s)", words.size(), layout.columns, layout.names);
    }
    for (int c = 0; c < layout.columns; ++c) {
        const std::optional<double> value = DecimalWord(words[c]);
        if (!value)
            return Printf("'%.*s' is not a number", int(words[c].size()), words[c].data());
        row[c] = *value;
    }
    return std::nullopt;
}

bool ReadRows(const std::vector<std::string>& lines, const Layout& layout, std::vector<Row>& rows,
              std::string& error) {
    // Lines past 2048 are ignored without an error here; CheckLines reports them.
    const std::size_t n = std::min<std::size_t>(DataLineCount(lines), kCalibrationPixels);
    if (n == 0) {
        error = "the file holds no values";
        return false;
    }
    // Rows are filled in a local vector, and callers assign out only after success, so a failed
    // read leaves out unchanged.
    rows.assign(n, Row{});
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t words = 0;
        if (const auto problem = ParseRow(lines[i], layout, rows[i], words)) {
            error = Printf("line %zu: %s", i + 1, problem->c_str());
            return false;
        }
    }
    return true;
}

std::vector<double> PixelColumn(const std::vector<Row>& rows, int column) {
    // Always 2048 values: a 1000-line file leaves pixels 1000 to 2047 at 0.
    std::vector<double> values(kCalibrationPixels, 0.0);
    for (std::size_t i = 0; i < rows.size() && i < values.size(); ++i)
        values[i] = rows[i][column];
    return values;
}

double ValueAt(std::span<const double> values, int p) {
    return p < static_cast<int>(values.size()) ? values[p] : 0.0;
}

// The line of the first lamp point whose wavelength does not rise above the one before.
std::optional<std::size_t> FirstFallingPoint(const std::vector<Row>& rows) {
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // Equal wavelengths fail too: 500 followed by 500 is reported.
        if (!(rows[i][0] > rows[i - 1][0]))
            return i;
    }
    return std::nullopt;
}

// good_rows receives each line that holds its numbers, with its line number.
std::vector<FormatFinding> CheckLines(const std::vector<std::string>& lines, const Layout& layout,
                                      std::vector<std::pair<int, Row>>* good_rows = nullptr) {
    std::vector<FormatFinding> findings;
    const std::size_t n = DataLineCount(lines);
    if (n == 0)
        return {{0, "the file holds no values"}};
    for (std::size_t i = 0; i < n; ++i) {
        const int line = static_cast<int>(i + 1);
        if (i >= static_cast<std::size_t>(kCalibrationPixels)) {
            findings.push_back({line, "the lines after the 2048th are not read"});
            break;
        }
        Row row{};
        std::size_t words = 0;
        if (const auto problem = ParseRow(lines[i], layout, row, words)) {
            findings.push_back({line, *problem});
            // A failed line is kept out of good_rows, so the lamp check only compares neighbouring
            // lines that parsed.
            continue;
        }
        if (words > static_cast<std::size_t>(layout.columns)) {
            findings.push_back({line, Printf("the text after %s is not read", layout.names)});
        }
        if (good_rows)
            good_rows->emplace_back(line, row);
    }
    // n counts unparseable lines as well, so only a short file triggers this.
    if (layout.onePixelPerLine && n < static_cast<std::size_t>(kCalibrationPixels)) {
        findings.push_back({0, Printf("holds %zu of 2048 pixels; the others read as 0", n)});
    }
    return findings;
}

}  // namespace

std::optional<double> DecimalWord(std::string_view word) {
    // from_chars does not accept a leading '+', so it is stripped first.
    if (!word.empty() && word.front() == '+')
        word.remove_prefix(1);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Rejects partial parses such as "12abc", and the inf and nan that from_chars accepts.
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

bool ReadCalibrationFile(const std::vector<std::string>& lines, CalibrationData& out,
                         std::string& error) {
    std::vector<Row> rows;
    if (!ReadRows(lines, kCalibrationLayout, rows, error))
        return false;
    out = {PixelColumn(rows, 0), PixelColumn(rows, 1), PixelColumn(rows, 2), PixelColumn(rows, 3)};
    return true;
}

bool ReadDarkFile(const std::vector<std::string>& lines, ChipDarks& out, std::string& error) {
    std::vector<Row> rows;
    if (!ReadRows(lines, kDarkLayout, rows, error))
        return false;
    out = {PixelColumn(rows, 0), PixelColumn(rows, 1), PixelColumn(rows, 2)};
    return true;
}

bool ReadSpectrumFile(const std::vector<std::string>& lines, std::vector<double>& out,
                      std::string& error) {
    std::vector<Row> rows;
    if (!ReadRows(lines, kSpectrumLayout, rows, error))
        return false;
    out = PixelColumn(rows, 0);
    return true;
}

bool ReadLampFile(const std::vector<std::string>& lines, LampTable& out, std::string& error) {
    std::vector<Row> rows;
    if (!ReadRows(lines, kLampLayout, rows, error))
        return false;
    if (const auto falling = FirstFallingPoint(rows)) {
        error = Printf("line %zu: the wavelength does not rise above the one before", *falling + 1);
        return false;
    }
    // out is cleared only after every check has passed.
    out.wavelength.clear();
    out.irradiance.clear();
    for (const Row& row : rows) {
        out.wavelength.push_back(row[0]);
        out.irradiance.push_back(row[1]);
    }
    return true;
}

std::string WriteCalibrationFile(const CalibrationData& data) {
    std::string bytes;
    for (int p = 0; p < kCalibrationPixels; ++p) {
        bytes +=
            Printf("%f    %f    %f    %e\r\n", ValueAt(data.reference, p), ValueAt(data.dark, p),
                   ValueAt(data.irradiance, p), ValueAt(data.compensation, p));
    }
    return bytes;
}

std::string WriteDarkFile(const ChipDarks& darks) {
    std::string bytes;
    for (int p = 0; p < kCalibrationPixels; ++p) {
        bytes += Printf("%f    %f    %f\r\n", ValueAt(darks[0], p), ValueAt(darks[1], p),
                        ValueAt(darks[2], p));
    }
    return bytes;
}

std::string WriteSpectrumFile(std::span<const double> values) {
    std::string bytes;
    for (int p = 0; p < kCalibrationPixels; ++p)
        bytes += Printf("%f\r\n", ValueAt(values, p));
    return bytes;
}

std::vector<FormatFinding> CheckCalibrationFile(const std::vector<std::string>& lines) {
    return CheckLines(lines, kCalibrationLayout);
}

std::vector<FormatFinding> CheckDarkFile(const std::vector<std::string>& lines) {
    return CheckLines(lines, kDarkLayout);
}

std::vector<FormatFinding> CheckSpectrumFile(const std::vector<std::string>& lines) {
    return CheckLines(lines, kSpectrumLayout);
}

std::vector<FormatFinding> CheckLampFile(const std::vector<std::string>& lines) {
    std::vector<std::pair<int, Row>> rows;
    std::vector<FormatFinding> findings = CheckLines(lines, kLampLayout, &rows);
    // Each parsed row is compared with the previous parsed row, and the later row's line number is
    // reported.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (!(rows[i].second[0] > rows[i - 1].second[0])) {
            findings.push_back(
                {rows[i].first, "the wavelength does not rise above the one before"});
        }
    }
    return findings;
}

}  // namespace led
