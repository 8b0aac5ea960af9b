#pragma once

namespace led {

// The handler's 80 boxes and the 105 claws of its carrier, as both the station and the handler
// count them. Box number 80 stands for "no box" (an empty claw, an unallocated LED).
inline constexpr int kHandlerBoxes = 80;
inline constexpr int kNoBox = 80;
inline constexpr int kNoBin = 80;  // bin of a box that collects nothing
inline constexpr int kCarrierClaws = 105;
// LEDs whose drop the handler may still call back: the oldest sits on claw 9 when checked.
inline constexpr int kDropQueueDepth = 8;
inline constexpr int kDropCheckClaw = 9;

constexpr bool IsHandlerBox(int box) {
    return box >= 0 && box < kHandlerBoxes;
}

// The claw at which box b is filled: boxes 0..39 at claws 10..49, boxes 40..79 at 104..65.
constexpr int DropPosition(int box) {
    return box < 40 ? box + 10 : 144 - box;
}

// An LED on claw p bound for box b has not reached its box yet.
constexpr bool InTransit(int claw, int box) {
    return IsHandlerBox(box) && claw < DropPosition(box);
}

}  // namespace led
