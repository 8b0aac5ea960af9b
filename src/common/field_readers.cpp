/*
 * Implements the scanf-like readers over string_view. Free functions pick a number or a run of
 * characters out of a text. FieldCursor consumes one line from left to right, keeping the unread
 * part in rest_. Integers go through from_chars; decimals go through strtod on a std::string copy,
 * since a view has no terminating zero.
 */
#include "common/field_readers.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>

namespace led {
namespace {

// The same six characters that isspace accepts in the C locale, with no locale lookup.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// For example, "x-12y" gives 12. No digit at all gives nullopt, and a run too large for an int
// also gives nullopt.
std::optional<int> SkipToDigitInt(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && !IsDigit(text[start])) ++start;
    size_t end = start;
    while (end < text.size() && IsDigit(text[end])) ++end;
    if (start == end) return std::nullopt;
    int value = 0;
    const auto [ptr, error] = std::from_chars(text.data() + start, text.data() + end, value);
    if (error != std::errc()) return std::nullopt;
    return value;
}

// For example, "V=-1.5mA" with kDigitsPointMinus gives "-1.5". Only the first run is taken.
std::string_view TakeRun(std::string_view text, std::string_view set) {
    const size_t start = text.find_first_of(set);
    if (start == std::string_view::npos) return {};
    size_t end = text.find_first_not_of(set, start);
    if (end == std::string_view::npos) end = text.size();
    return text.substr(start, end - start);
}

// strtod stops at the first character it cannot use; nothing is reported on failure, which gives
// 0.
double RunToDouble(std::string_view run) {
    const std::string copy(run);
    return std::strtod(copy.c_str(), nullptr);
}

std::optional<double> RunValue(std::string_view text, std::string_view set) {
    const std::string_view run = TakeRun(text, set);
    if (run.empty()) return std::nullopt;
    return RunToDouble(run);
}

// The digits are parsed into a long long, then the sign is applied and the range checked.
// "-2147483648" fits; "99999999999" gives nullopt, as does a digit run too long for long long.
std::optional<int> ParseInt(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    size_t end = pos;
    while (end < text.size() && IsDigit(text[end])) ++end;
    if (end == pos) return std::nullopt;
    long long value = 0;
    const auto [ptr, error] = std::from_chars(text.data() + pos, text.data() + end, value);
    if (error != std::errc()) return std::nullopt;
    if (negative) value = -value;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

// Runs of separators collapse and no empty words are produced. For example, ",a,,b," with ","
// gives "a" and "b".
std::vector<std::string_view> SplitWords(std::string_view line, std::string_view separators) {
    std::vector<std::string_view> words;
    size_t start = line.find_first_not_of(separators);
    while (start != std::string_view::npos) {
        // find_first_of returns npos for the last word; min turns it into the line's end.
        const size_t end = std::min(line.find_first_of(separators, start), line.size());
        words.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(separators, end);
    }
    return words;
}

std::string_view AfterFirstComma(std::string_view text) {
    const size_t comma = text.find(',');
    return comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
}

// On a miss the cursor moves to the end, so every later read finds nothing.
bool FieldCursor::SkipPast(char c) {
    const size_t pos = rest_.find(c);
    if (pos == std::string_view::npos) {
        rest_ = {};
        return false;
    }
    rest_.remove_prefix(pos + 1);
    return true;
}

bool FieldCursor::SkipTo(std::string_view set) {
    const size_t pos = rest_.find_first_of(set);
    if (pos == std::string_view::npos) {
        rest_ = {};
        return false;
    }
    rest_.remove_prefix(pos);
    return true;
}

// Scans the same extent that ParseInt reads, so on success exactly those characters are consumed.
// On failure rest_ is unchanged, unlike SkipPast and Run. For example, "  -7,3" gives -7 and
// leaves ",3".
std::optional<int> FieldCursor::Int() {
    size_t pos = 0;
    while (pos < rest_.size() && IsBlank(rest_[pos])) ++pos;
    if (pos < rest_.size() && (rest_[pos] == '-' || rest_[pos] == '+')) ++pos;
    while (pos < rest_.size() && IsDigit(rest_[pos])) ++pos;
    const std::optional<int> value = ParseInt(rest_.substr(0, pos));
    if (value) rest_.remove_prefix(pos);
    return value;
}

std::string_view FieldCursor::Run(std::string_view set) {
    const std::string_view run = TakeRun(rest_, set);
    if (run.empty()) {
        rest_ = {};
        return run;
    }
    // Drops everything up to the end of the run, including the skipped characters before it.
    rest_.remove_prefix(static_cast<size_t>(run.data() + run.size() - rest_.data()));
    return run;
}

// At the end of the text it returns an empty word and does not fail. The blank that ends the word
// stays in rest_.
std::string_view FieldCursor::Word() {
    size_t start = 0;
    while (start < rest_.size() && IsBlank(rest_[start])) ++start;
    size_t end = start;
    while (end < rest_.size() && !IsBlank(rest_[end])) ++end;
    const std::string_view word = rest_.substr(start, end - start);
    rest_.remove_prefix(end);
    return word;
}

// The character c itself stays in rest_, so the next read starts on it unless it is skipped.
std::string_view FieldCursor::Until(char c) {
    size_t end = rest_.find(c);
    if (end == std::string_view::npos) end = rest_.size();
    const std::string_view taken = rest_.substr(0, end);
    rest_.remove_prefix(end);
    return taken;
}

}  // namespace led
