#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace led {

// The station's files are read the way their scanf patterns read them; these are those
// patterns, written once. None of them reads past its input.

inline constexpr std::string_view kDigitsAndPoint = "0123456789.";
inline constexpr std::string_view kDigitsPointMinus = "0123456789.-";

// "%*[^0-9]%d": skips to the first digit and reads the digits (so a minus sign is lost).
std::optional<int> SkipToDigitInt(std::string_view text);

// "%*[^<set>]%[<set>]": skips what is not in the set and returns the run of set characters
// that follows (empty when there is none).
std::string_view TakeRun(std::string_view text, std::string_view set);

// atof of such a run: "-0.250" is -0.25, "1.2.3" is 1.2, "" or "-" is 0.
double RunToDouble(std::string_view run);

// The run of the set converted by atof; nullopt when the text holds no set character.
std::optional<double> RunValue(std::string_view text, std::string_view set);

// "%d" at the start of the text: blanks, an optional sign, digits. nullopt when there are
// no digits or the number does not fit an int.
std::optional<int> ParseInt(std::string_view text);

// The words of a line: the runs between any of the separator characters.
std::vector<std::string_view> SplitWords(std::string_view line, std::string_view separators);

// The text after the first comma (empty when there is none).
std::string_view AfterFirstComma(std::string_view text);

// Reads one line field by field from left to right.
class FieldCursor {
public:
    explicit FieldCursor(std::string_view text) : rest_(text) {}

    // Moves past the next occurrence of c; false (and at the end) when there is none.
    bool SkipPast(char c);
    // Moves to the next character of the set; false when there is none.
    bool SkipTo(std::string_view set);
    // "%d": blanks, sign, digits.
    std::optional<int> Int();
    // Skips characters outside the set and takes the run of set characters.
    std::string_view Run(std::string_view set);
    // Skips blanks and takes the text up to the next blank.
    std::string_view Word();
    // Takes the text up to (not including) the next occurrence of c, or to the end.
    std::string_view Until(char c);
    std::string_view Rest() const { return rest_; }
    bool AtEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

}  // namespace led
