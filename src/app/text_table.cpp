/*
 * Lays out text tables for a terminal. Render first measures each column's widest cell in display
 * columns, header included. It then pads every cell to that width, with decimal cells in data rows
 * on the right and everything else on the left. DisplayWidth decodes UTF-8 lead bytes into code
 * points and counts East Asian wide ranges as two columns, and Number prints a double with its
 * trailing zeros removed.
 */
#include "app/text_table.h"

#include <algorithm>

#include "common/format_check.h"
#include "common/printf.h"

namespace led::app {

namespace {

bool IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) ||
           (cp >= 0xAC00 && cp <= 0xD7A3) || (cp >= 0xF900 && cp <= 0xFAFF) ||
           (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6);
}

}  // namespace

int DisplayWidth(std::string_view utf8) {
    int width = 0;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the sequence length, and the mask keeps its payload bits. Example:
        // 0xE4 means 3 bytes and is masked with 0x7F >> 3 = 0x0F.
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        // A sequence cut off by the end of the text is decoded from the bytes present.
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        }
        width += IsWide(cp) ? 2 : 1;
        i += length;
    }
    return width;
}

std::string Number(double value) {
    std::string text = Printf("%.6f", value);
    const size_t point = text.find('.');
    if (point == std::string::npos) {
        return text;
    }
    // Example: "2.500000" becomes "2.5", and "3.000000" becomes "3." and then "3".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    // A tiny negative value such as -0.0000001 prints as "-0.000000", trims to "-0" and is shown
    // as "0".
    return text == "-0" ? "0" : text;
}

std::string TextTable::Render(std::string_view indent) const {
    std::vector<int> widths(header_.size(), 0);
    const auto measure = [&widths](const std::vector<std::string>& cells) {
        // A row with more cells than the header widens the table, so every index in widths stays
        // valid.
        if (cells.size() > widths.size()) {
            widths.resize(cells.size(), 0);
        }
        for (size_t i = 0; i < cells.size(); ++i) {
            widths[i] = std::max(widths[i], DisplayWidth(cells[i]));
        }
    };
    measure(header_);
    for (const auto& row : rows_) {
        measure(row);
    }
    std::string text;
    const auto render = [&](const std::vector<std::string>& cells, bool header) {
        std::string line(indent);
        for (size_t i = 0; i < cells.size(); ++i) {
            // Never negative, since widths[i] is the maximum measured over this very cell.
            const std::string padding(static_cast<size_t>(widths[i] - DisplayWidth(cells[i])), ' ');
            const bool right = !header && IsDecimalText(cells[i]);
            line += right ? padding + cells[i] : cells[i] + padding;
            if (i + 1 < cells.size()) {
                line += "  ";
            }
        }
        // Drops the padding of a left-aligned last column, so lines carry no trailing blanks.
        line.erase(line.find_last_not_of(' ') + 1);
        text += line + "\n";
    };
    render(header_, true);
    for (const auto& row : rows_) {
        render(row, false);
    }
    return text;
}

}  // namespace led::app
