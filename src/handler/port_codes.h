#pragma once

namespace led {

// ControlPort input bits, set by the handler.
inline constexpr int kStartRequestBit = 0x01;  // the handler asks for a test
inline constexpr int kDropCheckBit = 0x80;     // take the oldest queued LED's counts back

// Bytes the station writes. Box codes go out on CodePort as 255 - box; commands follow an idle
// byte after 1 ms.
inline constexpr int kIdleByte = 255;      // both ports, at the start of a test; before commands
inline constexpr int kTestDoneByte = 254;  // ControlPort: the box code is valid
inline constexpr int kAcknowledgeCommand = 174;
inline constexpr int kStartClearingCommand = 165;
inline constexpr int kStopClearingCommand = 164;

}  // namespace led
