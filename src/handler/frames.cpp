/*
 * Packs and unpacks the handler's two binary frames, a flag bitmap and a count report. Decoding
 * checks only the exact size and the header bytes, then reads fixed offsets. The encoders write
 * the same layout.
 */
#include "handler/frames.h"

#include <algorithm>

namespace led {
namespace {

constexpr size_t kFlagMapStart = 2;
constexpr size_t kCountsStart = 2;
// The layout: 80 two-byte counts fill bytes 2..161, the full count fills 162..163 and the 105 claw
// bytes fill 164..268, leaving byte 269 unread.
constexpr size_t kFullCountAt = 162;
constexpr size_t kClawsStart = 164;

bool HasHeader(std::span<const uint8_t> frame, const uint8_t (&header)[2], size_t size) {
    return frame.size() == size && frame[0] == header[0] && frame[1] == header[1];
}

int Word(std::span<const uint8_t> frame, size_t at) {
    // Low byte first: 0x34 then 0x12 reads as 0x1234, 4660.
    return frame[at] | (frame[at + 1] << 8);
}

void PutWord(std::vector<uint8_t>& frame, size_t at, int value) {
    frame[at] = static_cast<uint8_t>(value & 0xFF);
    frame[at + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

}  // namespace

std::optional<std::vector<int>> DecodeBoxFlagFrame(std::span<const uint8_t> frame) {
    if (!HasHeader(frame, kBoxFlagHeader, kBoxFlagFrameSize))
        return std::nullopt;
    std::vector<int> flagged;
    for (int box = 0; box < kHandlerBoxes; ++box) {
        // Box 11 is bit 3 of byte 3 (2 + 11 / 8); a clear bit means flagged, so an all-0xFF map
        // flags none.
        const bool bit = (frame[kFlagMapStart + box / 8] >> (box % 8)) & 1;
        if (!bit)
            flagged.push_back(box);
    }
    return flagged;
}

std::optional<BoxCountReport> DecodeBoxCountFrame(std::span<const uint8_t> frame) {
    if (!HasHeader(frame, kBoxCountHeader, kBoxCountFrameSize))
        return std::nullopt;
    BoxCountReport report;
    for (int box = 0; box < kHandlerBoxes; ++box) {
        report.counts[box] = Word(frame, kCountsStart + 2 * box);
    }
    report.fullCount = Word(frame, kFullCountAt);
    for (int claw = 0; claw < kCarrierClaws; ++claw) {
        report.claws[claw] = std::min<int>(frame[kClawsStart + claw], kNoBox);
    }
    return report;
}

std::vector<uint8_t> EncodeBoxFlagFrame(const std::array<bool, kHandlerBoxes>& flagged) {
    std::vector<uint8_t> frame(kBoxFlagFrameSize, 0xFF);
    frame[0] = kBoxFlagHeader[0];
    frame[1] = kBoxFlagHeader[1];
    for (int box = 0; box < kHandlerBoxes; ++box) {
        if (flagged[box])
            frame[kFlagMapStart + box / 8] &= ~(1 << (box % 8));
    }
    return frame;
}

std::vector<uint8_t> EncodeBoxCountFrame(const BoxCountReport& report) {
    std::vector<uint8_t> frame(kBoxCountFrameSize, 0);
    frame[0] = kBoxCountHeader[0];
    frame[1] = kBoxCountHeader[1];
    for (int box = 0; box < kHandlerBoxes; ++box) {
        PutWord(frame, kCountsStart + 2 * box, report.counts[box]);
    }
    PutWord(frame, kFullCountAt, report.fullCount);
    for (int claw = 0; claw < kCarrierClaws; ++claw) {
        // Values are clamped to a byte; anything from 80 up decodes back as kNoBox.
        frame[kClawsStart + claw] = static_cast<uint8_t>(std::clamp(report.claws[claw], 0, 255));
    }
    return frame;
}

}  // namespace led
