#include "instruments/sim/relay_matrix.h"

#include <span>

namespace led {
namespace {

constexpr int kAnyPolarity = -1;

// The setting at which the unit's forward drive lights a chip (numbered 1..3). At the other
// polarity the same pins meet that chip reversed.
struct Link {
    int group;
    int channel;
    int polarity;
    int chip;
};

struct Wiring {
    std::span<const Link> normal;
    std::span<const Link> reversed;
};

// Besides the settings with which the package routines reach each chip, some drawings light a
// chip at settings that only their orientation-detection tree uses (noted per drawing).
constexpr Link kTwoPinSingle[] = {{0, 1, kAnyPolarity, 1}};
constexpr Link kTwoPinDualN[] = {{0, 1, 1, 1}, {0, 1, 0, 2}};
constexpr Link kTwoPinDualR[] = {{0, 1, 1, 2}, {0, 1, 0, 1}};
constexpr Link k2N[] = {{1, 1, 1, 1}, {1, 3, 1, 2}};
constexpr Link k2R[] = {{1, 1, 1, 2}, {1, 3, 1, 1}};
// 3: group 2 channel 3 also lights chip 2 the normal way round (three-pin tree).
constexpr Link k3N[] = {{0, 1, 1, 1}, {0, 2, 1, 2}, {2, 3, 1, 2}};
constexpr Link k3R[] = {{2, 3, 1, 1}, {2, 2, 1, 2}};
constexpr Link k4N[] = {{1, 1, 0, 1}, {1, 3, 0, 2}};
constexpr Link k4R[] = {{1, 1, 0, 2}, {1, 3, 0, 1}};
constexpr Link k5N[] = {{0, 1, 0, 1}, {0, 2, 0, 2}};
constexpr Link k5R[] = {{3, 3, 0, 1}, {3, 2, 0, 2}};
constexpr Link k6N[] = {{1, 3, 1, 1}, {1, 1, 1, 2}, {1, 2, 1, 3}};
constexpr Link k6R[] = {{2, 1, 1, 1}, {2, 3, 1, 2}, {2, 2, 1, 3}};
// 7: group 1 channel 2 at polarity 0 lights chip 2 (four-pin tree).
constexpr Link k7N[] = {{0, 1, 1, 1}, {0, 2, 1, 2}, {0, 3, 1, 3}, {1, 2, 0, 2}};
constexpr Link k7R[] = {{3, 3, 1, 1}, {3, 2, 1, 2}, {3, 1, 1, 3}, {1, 2, 0, 2}};
// 8 reversed: group 1 channels 3 and 2 light chips 2 and 3 (four-pin tree).
constexpr Link k8N[] = {{1, 3, 0, 1}, {1, 1, 0, 2}, {1, 2, 0, 3}};
constexpr Link k8R[] = {{2, 1, 0, 1}, {2, 3, 0, 2}, {2, 2, 0, 3}, {1, 3, 0, 2}, {1, 2, 0, 3}};
// 9: group 1 channel 3 at polarity 1 lights a chip (four-pin tree).
constexpr Link k9N[] = {{0, 1, 0, 1}, {0, 2, 0, 2}, {0, 3, 0, 3}, {1, 3, 1, 3}};
constexpr Link k9R[] = {{3, 3, 0, 1}, {3, 2, 0, 2}, {3, 1, 0, 3}, {1, 3, 1, 1}};
constexpr Link k12N[] = {{1, 3, 1, 1}, {2, 1, 0, 2}};
constexpr Link k12R[] = {{1, 3, 1, 2}, {2, 1, 0, 1}};
// 13 reversed: group 1 channels 3 and 2 light chips 1 and 2 (surface-mount tree).
constexpr Link k13N[] = {{1, 1, 1, 1}, {1, 2, 1, 2}, {1, 3, 1, 3}};
constexpr Link k13R[] = {{3, 1, 1, 1}, {3, 2, 1, 2}, {3, 3, 1, 3}, {1, 3, 1, 1}, {1, 2, 1, 2}};
constexpr Link k14N[] = {{0, 1, 1, 1}, {0, 2, 1, 2}, {0, 3, 1, 3}};
constexpr Link k14R[] = {{2, 1, 1, 1}, {2, 2, 1, 2}, {2, 3, 1, 3}};
// 15 reversed: group 1 channels 3 and 2 light chips 1 and 2 (surface-mount tree).
constexpr Link k15N[] = {{1, 1, 0, 1}, {1, 2, 0, 2}, {1, 3, 0, 3}};
constexpr Link k15R[] = {{3, 1, 0, 1}, {3, 2, 0, 2}, {3, 3, 0, 3}, {1, 3, 0, 1}, {1, 2, 0, 2}};
// 16: group 1 channel 3 at polarity 1 lights a chip (surface-mount tree).
constexpr Link k16N[] = {{0, 1, 0, 1}, {0, 2, 0, 2}, {0, 3, 0, 3}, {1, 3, 1, 3}};
constexpr Link k16R[] = {{2, 1, 0, 1}, {2, 2, 0, 2}, {2, 3, 0, 3}, {1, 3, 1, 1}};
constexpr Link kSixPinN[] = {
    {0, 1, kAnyPolarity, 1}, {0, 2, kAnyPolarity, 2}, {0, 3, kAnyPolarity, 3}};
constexpr Link kSixPinR[] = {
    {0, 1, kAnyPolarity, 3}, {0, 2, kAnyPolarity, 2}, {0, 3, kAnyPolarity, 1}};

constexpr Wiring kWiring[] = {
    {kTwoPinSingle, kTwoPinSingle},  // 0
    {kTwoPinDualN, kTwoPinDualR},    // 1
    {k2N, k2R},
    {k3N, k3R},
    {k4N, k4R},
    {k5N, k5R},
    {k6N, k6R},
    {k7N, k7R},
    {k8N, k8R},
    {k9N, k9R},
    {kTwoPinSingle, kTwoPinSingle},  // 10
    {kTwoPinDualN, kTwoPinDualR},    // 11
    {k12N, k12R},
    {k13N, k13R},
    {k14N, k14R},
    {k15N, k15R},
    {k16N, k16R},
    {kSixPinN, kSixPinR},  // 17
};

}  // namespace

RelayPath ConnectionsOf(int drawing, bool reversed, RelayState setting) {
    RelayPath path;
    if (drawing < 0 || drawing >= static_cast<int>(std::size(kWiring))) {
        return path;
    }
    const Wiring& wiring = kWiring[drawing];
    for (const Link& link : reversed ? wiring.reversed : wiring.normal) {
        if (link.group != setting.group || link.channel != setting.channel) {
            continue;
        }
        if (path.count == static_cast<int>(path.connections.size())) {
            break;
        }
        const bool forward = link.polarity == kAnyPolarity || link.polarity == setting.polarity;
        const bool reverse = link.polarity != kAnyPolarity && link.polarity == 1 - setting.polarity;
        if (forward || reverse) {
            path.connections[path.count++] = {link.chip - 1, forward};
        }
    }
    return path;
}

}  // namespace led
