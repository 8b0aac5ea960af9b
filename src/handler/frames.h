#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "handler/carrier_geometry.h"

namespace led {

// The one-byte status request the station sends on the serial line, as hex text.
inline constexpr char kStatusPollText[] = "EF";

// BoxFlagFrame: F1 23, then 80 flag bits (byte 2 + k, bit j is box 8k + j; 0 = flagged).
inline constexpr uint8_t kBoxFlagHeader[2] = {0xF1, 0x23};
inline constexpr size_t kBoxFlagFrameSize = 12;
// BoxCountFrame: FB CD, 80 counts, the full-box count, 105 claw entries, one unread byte.
// Every 16-bit value is least significant byte first.
inline constexpr uint8_t kBoxCountHeader[2] = {0xFB, 0xCD};
inline constexpr size_t kBoxCountFrameSize = 270;

struct BoxCountReport {
    std::array<int, kHandlerBoxes> counts{};  // LEDs already in each box
    int fullCount = 0;
    std::array<int, kCarrierClaws> claws{};  // box bound for by the LED on each claw; 80 = empty
};

// Flagged boxes in ascending order; nullopt when the bytes are not a whole BoxFlagFrame.
std::optional<std::vector<int>> DecodeBoxFlagFrame(std::span<const uint8_t> frame);

// nullopt when the bytes are not a whole BoxCountFrame. A claw entry above 80 reads as empty.
std::optional<BoxCountReport> DecodeBoxCountFrame(std::span<const uint8_t> frame);

// The handler's side of the link (the simulated handler and tests speak it).
std::vector<uint8_t> EncodeBoxFlagFrame(const std::array<bool, kHandlerBoxes>& flagged);
std::vector<uint8_t> EncodeBoxCountFrame(const BoxCountReport& report);

}  // namespace led
