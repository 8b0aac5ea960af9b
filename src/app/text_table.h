#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace led::app {

// Columns aligned for a terminal: numbers to the right, text to the left, CJK characters
// counted as two columns wide.
class TextTable {
  public:
    explicit TextTable(std::vector<std::string> header) : header_(std::move(header)) {}
    void AddRow(std::vector<std::string> cells) { rows_.push_back(std::move(cells)); }
    // Every line starts with the indent; columns are two blanks apart.
    std::string Render(std::string_view indent) const;

  private:
    std::vector<std::string> header_;
    std::vector<std::vector<std::string>> rows_;
};

// Terminal columns of UTF-8 text.
int DisplayWidth(std::string_view utf8);

// A number as the operator reads it: up to six decimals, no trailing zeros.
std::string Number(double value);

}  // namespace led::app
