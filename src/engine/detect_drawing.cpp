/*
 * Finds an LED's package drawing number by setting relay group, channel and polarity on the unit
 * and checking whether the LED conducts at the POL drive. Prober wraps those unit calls around one
 * PolDrive. TreeA and ThreeChipTree are fixed decision trees whose leaves are drawing numbers.
 * DetectDrawing returns a fixed number, or runs a tree, depending on mounting and arrangement.
 * Each setting stays in force for the following probes, so the order of calls inside a tree is
 * part of its logic.
 */
#include "engine/detect_drawing.h"

#include "engine/package_wiring.h"

namespace led {
namespace {

class Prober {
  public:
    Prober(SmuLibrary& smu, const PolDrive& drive) : smu_(smu), drive_(drive) {}

    void Group(int group) { smu_.SmuSelectPinGroup(group); }
    void Channel(int channel) { smu_.SmuSelectChannel(channel); }
    void Polarity(int polarity) { smu_.SmuSetPolarity(polarity); }
    // The qualifier reaches the free Conducts function instead of this member of the same name.
    bool Conducts() { return led::Conducts(smu_, drive_.volts, drive_.milliamps, drive_.delayMs); }

  private:
    SmuLibrary& smu_;
    // Held by reference, so the PolDrive has to outlive the Prober.
    const PolDrive& drive_;
};

// Three pins, two chips (through-hole): drawings 2 to 5.
int TreeA(Prober& p) {
    // If group 1, channel 3 conducts at polarity 1, channel 1 decides between 2 and 5. If it
    // conducts at polarity 0, channel 1 decides between 4 and 3. If neither conducts, group 2,
    // channel 3 at polarity 1 decides between 3 and 5.
    p.Group(1);
    p.Channel(3);
    p.Polarity(1);
    if (p.Conducts()) {
        p.Channel(1);
        return p.Conducts() ? 2 : 5;
    }
    p.Polarity(0);
    if (p.Conducts()) {
        p.Channel(1);
        return p.Conducts() ? 4 : 3;
    }
    p.Group(2);
    p.Channel(3);
    p.Polarity(1);
    return p.Conducts() ? 3 : 5;
}

// Four pins, three chips: the drawings found on each path, through-hole and surface-mount.
struct TreeOutcomes {
    // Each field is named for the probe path that leads to it. Both trees share one shape and
    // differ only in these numbers.
    int bothConduct, onlyFirst, reversedBoth, reversedOnly, thirdOnly, fourth, fifth, none;
};
constexpr TreeOutcomes kTreeB{6, 9, 8, 7, 7, 9, 8, 6};
constexpr TreeOutcomes kTreeC{13, 16, 15, 14, 13, 15, 16, 14};

int ThreeChipTree(Prober& p, const TreeOutcomes& o) {
    p.Group(1);
    p.Channel(3);
    p.Polarity(1);
    if (p.Conducts()) {
        p.Channel(2);
        return p.Conducts() ? o.bothConduct : o.onlyFirst;
    }
    p.Polarity(0);
    if (p.Conducts()) {
        p.Channel(2);
        return p.Conducts() ? o.reversedBoth : o.reversedOnly;
    }
    // Polarity is still 0 from the step before, so channel 2 is tried reversed first.
    p.Channel(2);
    if (p.Conducts())
        return o.thirdOnly;
    p.Polarity(1);
    if (p.Conducts())
        return o.fourth;
    p.Channel(1);
    // Trace for kTreeC: channel 3 is dark at both polarities, and channel 2 is dark at both.
    // Channel 1 conducting at polarity 1 then gives 16.
    return p.Conducts() ? o.fifth : o.none;
}

}  // namespace

std::optional<int> DetectDrawing(SmuLibrary& smu, int mounting, int arrangement,
                                 const PolDrive& drive) {
    Prober prober(smu, drive);
    // Mounting 0 is through-hole, and any other value takes the surface-mount table. An
    // arrangement with no case there returns nullopt.
    if (mounting == 0) {
        switch (arrangement) {
            case 0:
                return 0;
            case 1:
                return 1;
            case 2:
                return TreeA(prober);
            case 4:
                return ThreeChipTree(prober, kTreeB);
            default:
                return std::nullopt;
        }
    }
    switch (arrangement) {
        case 0:
            return 10;
        case 1:
            return 11;
        case 3:
            return 12;
        case 4:
            return ThreeChipTree(prober, kTreeC);
        case 5:
            return 17;
        default:
            return std::nullopt;
    }
}

}  // namespace led
