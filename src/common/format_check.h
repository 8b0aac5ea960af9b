#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/field_readers.h"

namespace led {

// One thing in a station file that does not follow its format, as the checkers report it.
struct FormatFinding {
    int line = 0;  // 1-based; 0 when the finding is about the whole file
    std::string message;
    friend bool operator==(const FormatFinding&, const FormatFinding&) = default;
};

// The key of a "key:, value" line: the text before its colon.
inline std::string_view KeyOf(std::string_view line) {
    return line.substr(0, line.find(':'));
}

// The checkers are stricter than the readers: a value must be the whole field, as the
// station's printf formats write it, so that nothing is silently dropped on reading.

inline std::string_view TrimBlanks(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// "%d" or "%f" text: an optional minus sign, digits, at most one point; nothing else.
inline bool IsDecimalText(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '-') {
        text.remove_prefix(1);
    }
    bool digit = false;
    bool point = false;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digit;
}

// The whole field as a "%d" number; nullopt when anything else is in it or it does not fit.
inline std::optional<int> WholeInt(std::string_view text) {
    text = TrimBlanks(text);
    const std::string_view digits = text.substr(!text.empty() && text.front() == '-' ? 1 : 0);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    return ParseInt(text);
}

}  // namespace led
