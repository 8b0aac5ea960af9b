#pragma once

#include <array>

namespace led {

// The relays of the unit: pin group 0..3, channel 1..3 and drive polarity 0 or 1.
struct RelayState {
    int group = 0;
    int channel = 1;
    int polarity = 0;
    friend bool operator==(const RelayState&, const RelayState&) = default;
};

// A chip reached by a relay setting. forward: the unit's forward drive biases the chip in its
// forward direction; otherwise that drive meets the chip reversed.
struct ChipConnection {
    int chip = 0;  // 0..2
    bool forward = true;
};

// What a relay setting reaches: nothing, one chip, or two chips in antiparallel.
struct RelayPath {
    std::array<ChipConnection, 2> connections{};
    int count = 0;
};

// The fixture's wiring from relay settings to the chips of each package drawing, in the normal
// and the reversed orientation. Two-pin single chips (drawings 0 and 10) and the six-pin package
// (17) have each chip on its own pin pair, so polarity does not matter for them.
RelayPath ConnectionsOf(int drawing, bool reversed, RelayState setting);

}  // namespace led
