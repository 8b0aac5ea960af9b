/*
 * Reads, writes and checks System.sys and SpectrumSet.sys from one layout table per file. Each row
 * gives a line's prefix, how its value is written and found, which member it belongs to, and the
 * range a count must keep. ReadLines takes values by line position, WriteLines emits prefix and
 * value row by row, and CheckLines compares a file against the same rows and reports findings with
 * 1-based line numbers, or 0 when the file is too short. Because all three walk the same table, a
 * row added to a layout is read, written and checked alike.
 */
#include "setup/settings_files.h"

#include <array>
#include <limits>
#include <string_view>

#include "common/field_readers.h"
#include "common/printf.h"
#include "common/text_file.h"
#include "grading/bin_table.h"

namespace led {
namespace {

enum class ValueKind {
    Count,            // "%d"; read by "%*[^0-9]%d", which drops a minus sign
    SignedDecimal3,   // "%0.3f"; read by "%*[^0-9.-]%[0-9.-]"
    SignedDecimal,    // "%f"; read by "%*[^0-9.-]%[0-9.-]"
    UnsignedDecimal,  // "%f"; read by "%*[^0-9.]%[0-9.]", which drops a minus sign
};

// Marks a count with no upper bound; CheckValue tests for it so that the finding reads "is below
// min" instead of naming a range.
inline constexpr int kNoLimit = std::numeric_limits<int>::max();

// Exactly one of count and decimal is set, and it matches kind: a Count row uses count and every
// other kind uses decimal.
template <typename Settings>
struct SettingsLine {
    std::string_view prefix;  // the key, ":," and the blanks the writer puts before the value
    ValueKind kind;
    int Settings::*count = nullptr;
    double Settings::*decimal = nullptr;
    int min = 0;  // counts outside min..max are reported by the checker
    int max = kNoLimit;
    bool refusedOutsideRange = false;  // and not taken by the reader
};

using SystemLine = SettingsLine<SystemSettings>;
using SpectrometerLine = SettingsLine<SpectrometerSettings>;

// Row order is the file's line order: row i is read from line i. Only MachineType refuses counts
// outside its range, so a MachineType of 0 keeps the value the settings held before.
const std::array<SystemLine, 8> kSystemLayout = {{
    {"MachineType:, ", ValueKind::Count, &SystemSettings::MachineType, nullptr, 1, kMaxBins, true},
    {"VRoffsetA:, ", ValueKind::SignedDecimal3, nullptr, &SystemSettings::VRoffsetA},
    {"VRoffsetB:, ", ValueKind::SignedDecimal3, nullptr, &SystemSettings::VRoffsetB},
    {"VRoffsetC:, ", ValueKind::SignedDecimal3, nullptr, &SystemSettings::VRoffsetC},
    {"CheckCount:, ", ValueKind::Count, &SystemSettings::CheckCount},
    {"ValidCount:, ", ValueKind::Count, &SystemSettings::ValidCount},
    {"SentBinDelay:, ", ValueKind::Count, &SystemSettings::SentBinDelay},
    {"Mintesttime:, ", ValueKind::Count, &SystemSettings::Mintesttime},
}};

// The key "Intecept" is spelled so in every station's file.
const std::array<SpectrometerLine, 7> kSpectrometerLayout = {{
    {"Pixels:,      ", ValueKind::Count, &SpectrometerSettings::Pixels, nullptr, 1},
    {"Intecept:,    ", ValueKind::UnsignedDecimal, nullptr, &SpectrometerSettings::Intercept},
    {"FirstCoeff:,  ", ValueKind::UnsignedDecimal, nullptr, &SpectrometerSettings::FirstCoeff},
    {"SecondCoeff:, ", ValueKind::SignedDecimal, nullptr, &SpectrometerSettings::SecondCoeff},
    {"ThirdCoeff:,  ", ValueKind::SignedDecimal, nullptr, &SpectrometerSettings::ThirdCoeff},
    {"IniTimeRate:, ", ValueKind::Count, &SpectrometerSettings::IniTimeRate},
    {"WaitInteDelay:, ", ValueKind::Count, &SpectrometerSettings::WaitInteDelay},
}};

template <typename Settings, size_t N>
void ReadLines(const std::array<SettingsLine<Settings>, N>& layout,
               const std::vector<std::string>& lines, Settings& settings) {
    for (size_t i = 0; i < layout.size(); ++i) {
        const SettingsLine<Settings>& entry = layout[i];
        // A file shorter than the layout is read as empty lines, so a missing count keeps its
        // earlier value and a missing decimal is set from an empty run.
        const std::string_view line = i < lines.size() ? std::string_view(lines[i]) : "";
        if (entry.kind == ValueKind::Count) {
            const std::optional<int> value = SkipToDigitInt(line);
            const bool in_range = value && *value >= entry.min && *value <= entry.max;
            // A count outside its range is stored unless the row refuses it: Pixels 0 is stored,
            // MachineType 0 is not.
            if (value && (in_range || !entry.refusedOutsideRange)) {
                settings.*entry.count = *value;
            }
            continue;
        }
        // Intercept and FirstCoeff collect only digits and points, so "-0.5" becomes 0.5; the
        // other decimals keep the minus sign.
        const std::string_view set =
            entry.kind == ValueKind::UnsignedDecimal ? kDigitsAndPoint : kDigitsPointMinus;
        // Unlike a count, a decimal is overwritten on every read, even when its line has no
        // number.
        settings.*entry.decimal = RunToDouble(TakeRun(line, set));
    }
}

template <typename Settings, size_t N>
std::string WriteLines(const std::array<SettingsLine<Settings>, N>& layout,
                       const Settings& settings) {
    GbkTextBuilder out;
    for (const SettingsLine<Settings>& entry : layout) {
        std::string value;
        switch (entry.kind) {
            case ValueKind::Count:
                value = std::to_string(settings.*entry.count);
                break;
            case ValueKind::SignedDecimal3:
                // The VRoffset values keep three decimals, so 0.12345 is written as "0.123" and
                // reads back as 0.123.
                value = Printf("%0.3f", settings.*entry.decimal);
                break;
            case ValueKind::SignedDecimal:
            case ValueKind::UnsignedDecimal:
                value = Printf("%f", settings.*entry.decimal);
                break;
        }
        out.Line(std::string(entry.prefix) + value);
    }
    return out.Bytes();
}

template <typename Settings>
void CheckValue(const SettingsLine<Settings>& entry, int line_number, std::string_view text,
                std::vector<FormatFinding>& findings) {
    // Each finding reads as key, then the trimmed value, then the message, for example "Pixels 0
    // is below 1".
    const std::string key(KeyOf(entry.prefix));
    const std::string value(TrimBlanks(text));
    const auto report = [&](std::string message) {
        findings.push_back({line_number, key + " " + value + " " + message});
    };
    // A decimal is checked only for being a number and, when unsigned, for a leading minus; it has
    // no range check.
    if (entry.kind != ValueKind::Count) {
        if (!IsDecimalText(value)) {
            report("is not a number");
        } else if (entry.kind == ValueKind::UnsignedDecimal && value.front() == '-') {
            report("is read without its minus sign");
        }
        return;
    }
    const std::optional<int> count = WholeInt(value);
    if (!count) {
        report("is not a whole number");
    } else if (*count < 0) {
        report("is read without its minus sign");
    } else if (*count < entry.min || *count > entry.max) {
        // For a refusing row such as MachineType, a value of 600 is reported as "is outside 1..max
        // and is not taken".
        const std::string range = entry.max == kNoLimit
                                      ? Printf("is below %d", entry.min)
                                      : Printf("is outside %d..%d", entry.min, entry.max);
        report(range + (entry.refusedOutsideRange ? " and is not taken" : ""));
    }
}

template <typename Settings, size_t N>
std::vector<FormatFinding> CheckLines(const std::array<SettingsLine<Settings>, N>& layout,
                                      const std::vector<std::string>& lines) {
    std::vector<FormatFinding> findings;
    for (size_t i = 0; i < layout.size(); ++i) {
        const std::string key(KeyOf(layout[i].prefix));
        const int line_number = static_cast<int>(i) + 1;
        if (i >= lines.size()) {
            findings.push_back({0, "the file ends before the " + key + " line"});
            return findings;
        }
        const std::string expected = key + ":,";
        // A line with the wrong key is reported and its value is not checked. Checking goes on
        // with the next line, because the reader takes lines by position whatever their keys say.
        if (!std::string_view(lines[i]).starts_with(expected)) {
            findings.push_back({line_number, "expected the \"" + expected + "\" line"});
            continue;
        }
        // The value text starts right after ":,", so the padding blanks of the prefix are trimmed
        // by CheckValue.
        CheckValue(layout[i], line_number, std::string_view(lines[i]).substr(expected.size()),
                   findings);
    }
    // The reader ignores lines past the layout. Only non-blank ones are reported here, so a
    // trailing empty line passes.
    for (size_t i = layout.size(); i < lines.size(); ++i) {
        if (!TrimBlanks(lines[i]).empty()) {
            findings.push_back({static_cast<int>(i) + 1, "extra line, not read"});
        }
    }
    return findings;
}

}  // namespace

void ReadSystemSettings(const std::vector<std::string>& lines, SystemSettings& settings) {
    ReadLines(kSystemLayout, lines, settings);
}

void ReadSpectrometerSettings(const std::vector<std::string>& lines,
                              SpectrometerSettings& settings) {
    ReadLines(kSpectrometerLayout, lines, settings);
}

std::string WriteSystemSettings(const SystemSettings& settings) {
    return WriteLines(kSystemLayout, settings);
}

std::string WriteSpectrometerSettings(const SpectrometerSettings& settings) {
    return WriteLines(kSpectrometerLayout, settings);
}

std::vector<FormatFinding> CheckSystemSettings(const std::vector<std::string>& lines) {
    return CheckLines(kSystemLayout, lines);
}

std::vector<FormatFinding> CheckSpectrometerSettings(const std::vector<std::string>& lines) {
    return CheckLines(kSpectrometerLayout, lines);
}

}  // namespace led
