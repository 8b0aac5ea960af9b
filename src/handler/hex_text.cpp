/*
 * Converts between bytes and the hex text the serial exchanges are written and shown in. Parsing
 * goes two characters at a time through a digit lookup that accepts either letter case; formatting
 * always emits uppercase.
 */
#include "handler/hex_text.h"

#include <optional>

namespace led {
namespace {

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return std::nullopt;
}

}  // namespace

std::vector<uint8_t> HexTextToBytes(std::string_view text) {
    std::vector<uint8_t> bytes;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        // A lone last character, or one followed only by nothing, ends the conversion.
        if (i + 1 >= text.size())
            break;
        const std::optional<int> high = HexDigit(text[i]);
        const std::optional<int> low = HexDigit(text[i + 1]);
        if (!high || !low)
            break;
        // Example: "1a" gives 1 * 16 + 10 = 26.
        bytes.push_back(static_cast<uint8_t>(*high * 16 + *low));
        i += 2;
    }
    return bytes;
}

std::string BytesToHexText(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const uint8_t byte : bytes) {
        // Example: 0x3C gives '3' from the high nibble, then 'C' from the low one.
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}

}  // namespace led
