#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace led {

// The serial exchanges are written and shown as hex text. Spaces are skipped, every other
// character pairs with the next one into a byte (high nibble first); the conversion stops at the
// first pair that is not two hex digits, and a lone last character is dropped.
std::vector<uint8_t> HexTextToBytes(std::string_view text);

// "%02X" per byte, no separators.
std::string BytesToHexText(std::span<const uint8_t> bytes);

}  // namespace led
