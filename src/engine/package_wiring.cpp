/*
 * Maps package drawings to chip arrangements and works out, for each arrangement, how the relay
 * matrix reaches each chip of the LED in the test position. Probe switches the relays to a probe
 * position and asks either the conduction test or the colour of chip 1's spectrum which way round
 * the LED sits. It returns a PackageWiring whose per-chip RelaySettings hold only the parts that
 * change from chip to chip. SettingOf later folds the probe setting and the overrides of chips 0
 * to n together, and SelectRelays applies a setting part by part.
 */
#include "engine/package_wiring.h"

#include <algorithm>

namespace led {
namespace {

// Four-pin three-chip drawings: the probe's group and polarity (channel 1), then the group
// and the channels of chips 1, 2, 3 when chip 1 conducts, and when it does not.
struct ThreeChipLayout {
    int drawing;
    int probeGroup;
    int probePolarity;
    int groupIfConducts;
    std::array<int, 3> channelsIfConducts;
    int groupOtherwise;
    std::array<int, 3> channelsOtherwise;
};

// clang-format off
constexpr std::array<ThreeChipLayout, 8> kThreeChipLayouts = {{
    {6,  1, 1,  1, {3, 1, 2},  2, {1, 3, 2}},
    {7,  0, 1,  0, {1, 2, 3},  3, {3, 2, 1}},
    {8,  1, 0,  1, {3, 1, 2},  2, {1, 3, 2}},
    {9,  0, 0,  0, {1, 2, 3},  3, {3, 2, 1}},
    {13, 1, 1,  1, {1, 2, 3},  3, {1, 2, 3}},
    {14, 0, 1,  0, {1, 2, 3},  2, {1, 2, 3}},
    {15, 1, 0,  1, {1, 2, 3},  3, {1, 2, 3}},
    {16, 0, 0,  0, {1, 2, 3},  2, {1, 2, 3}},
}};
// clang-format on

const ThreeChipLayout* ThreeChipLayoutOf(int drawing) {
    // Linear search of the eight rows. A drawing not in the table gives nullptr, which is how
    // ArrangementServes and ArrangementOfDrawing test whether a drawing belongs to arrangement 4.
    const auto found =
        std::find_if(kThreeChipLayouts.begin(), kThreeChipLayouts.end(),
                     [drawing](const ThreeChipLayout& l) { return l.drawing == drawing; });
    return found == kThreeChipLayouts.end() ? nullptr : &*found;
}

// Chip 0 gets group 0 and channel 1, with no polarity and no probe setting, so SettingOf(0) is
// just group 0, channel 1.
PackageWiring OneChipWiring() {
    PackageWiring wiring;
    wiring.chips[0] = {.group = 0, .channel = 1};
    return wiring;
}

// Each part that over gives replaces base's, and parts over leaves empty keep base's value.
// Example: base {group 1, channel 1, polarity 0} with over {channel 3} gives {1, 3, 0}.
RelaySetting Over(RelaySetting base, const RelaySetting& over) {
    if (over.group)
        base.group = over.group;
    if (over.channel)
        base.channel = over.channel;
    if (over.polarity)
        base.polarity = over.polarity;
    return base;
}

}  // namespace

// Parts are sent in the order group, channel, polarity, and nothing is sent for a part left empty.
void SelectRelays(SmuLibrary& smu, const RelaySetting& setting) {
    if (setting.group)
        smu.SmuSelectPinGroup(*setting.group);
    if (setting.channel)
        smu.SmuSelectChannel(*setting.channel);
    if (setting.polarity)
        smu.SmuSetPolarity(*setting.polarity);
}

RelaySetting PackageWiring::SettingOf(int chip) const {
    // Starts from the probe's setting and layers chips 0 up to chip, so a later chip inherits the
    // parts an earlier one set. Example: with chips[0] {group 2, channel 1} and chips[1] {channel
    // 3}, SettingOf(1) has group 2, channel 3 and the probe's polarity. A chip past chipCount gets
    // the same setting as the last chip.
    RelaySetting setting = probed;
    for (int c = 0; c <= chip && c < chipCount; ++c) {
        setting = Over(setting, chips[static_cast<size_t>(c)]);
    }
    return setting;
}

// The same mapping as Recipe::ChipsInUse: 4 and above give 3, 1 to 3 give 2, and anything lower,
// negatives included, gives 1.
int ArrangementChipCount(int arrangement) {
    if (arrangement >= 4)
        return 3;
    if (arrangement >= 1)
        return 2;
    return 1;
}

// Arrangements 3 and 5 accept any drawing, and a value outside 0 to 5 serves none.
bool ArrangementServes(int arrangement, int drawing) {
    switch (arrangement) {
        case 0:
            return drawing == 0 || drawing == 10;
        case 1:
            return drawing == 1 || drawing == 11;
        case 2:
            return drawing >= 2 && drawing <= 5;
        case 3:
        case 5:
            return true;
        case 4:
            return ThreeChipLayoutOf(drawing) != nullptr;
        default:
            return false;
    }
}

// The checks run in order, so drawings 12 and 17 map to 3 and 5. Drawings 0 and 10, and any
// unlisted drawing, fall to 0. Since 3 and 5 serve every drawing, this picks one arrangement where
// several would serve.
int ArrangementOfDrawing(int drawing) {
    if (drawing == 1 || drawing == 11)
        return 1;
    if (drawing >= 2 && drawing <= 5)
        return 2;
    if (drawing == 12)
        return 3;
    if (ThreeChipLayoutOf(drawing) != nullptr)
        return 4;
    if (drawing == 17)
        return 5;
    return 0;
}

// A reading within 1 mA of the forced current on either side counts, with both bounds excluded.
// Example: at 20 mA, a reading of 19.5 conducts and 21.0 does not.
bool Conducts(SmuLibrary& smu, double volts, double milliamps, int delay_ms) {
    const double reading = smu.SmuMeasureIF(volts, milliamps, delay_ms);
    return milliamps - 1.0 < reading && reading < milliamps + 1.0;
}

OrientationProbe::OrientationProbe(SmuLibrary& smu, SpectrometerLibrary& spectrometer,
                                   SpectrumAcquirer& acquirer, const Recipe& recipe)
    : smu_(smu), spectrometer_(spectrometer), acquirer_(acquirer), recipe_(recipe) {}

// FourPinThreeChip dereferences the table lookup, which is non-null because this check ran first.
PackageWiring OrientationProbe::Probe(int arrangement, int drawing) {
    if (!ArrangementServes(arrangement, drawing))
        return OneChipWiring();
    switch (arrangement) {
        case 1:
            return TwoPinTwoChip();
        case 2:
            return ThreePinTwoChip(drawing);
        case 3:
            return FourPinTwoChip();
        case 4:
            return FourPinThreeChip(drawing);
        case 5:
            return SixPinThreeChip();
        default:
            return OneChipWiring();
    }
}

bool OrientationProbe::ChipOneConducts() {
    const ChipSetup& chip1 = recipe_.chips[0];
    return Conducts(smu_, chip1.POLVoltage, chip1.POLCurrent, chip1.POLDelay);
}

bool OrientationProbe::ColourSaysChipOne() {
    // The acquisition goes into a scratch ChipMeasurement, so chip 1's own results and spectrum
    // flags are left untouched.
    ChipMeasurement probe;  // the probe's spectrum is not chip 1's measurement
    acquirer_.AcquireChip(0, probe);
    // A separation wavelength not above intMiddleWave1 is taken to mean chip 1 is the chip lit at
    // the probe setting.
    return spectrometer_.GetSeparationWavelength(1, 0) <= recipe_.intMiddleWave1;
}

PackageWiring OrientationProbe::TwoPinTwoChip() {
    PackageWiring wiring{.chipCount = 2, .probed = {.group = 0, .channel = 1, .polarity = 1}};
    SelectRelays(smu_, wiring.probed);
    // Example: if chip 1 lit at polarity 1, a is 1, so chip 1 keeps polarity 1 and chip 2 gets 0;
    // otherwise the two swap.
    const int a = ColourSaysChipOne() ? 1 : 0;
    wiring.chips[0] = {.polarity = a};
    wiring.chips[1] = {.polarity = 1 - a};
    return wiring;
}

PackageWiring OrientationProbe::ThreePinTwoChip(int drawing) {
    PackageWiring wiring{.chipCount = 2};
    // Drawings 2 and 3 probe at polarity 1, and drawings 4 and 5 at polarity 0.
    const int polarity = drawing == 2 || drawing == 3 ? 1 : 0;
    // Drawings 2 and 4 are probed by colour on group 1, channel 1. Chip 1 stays on channel 1 if it
    // is the chip lit there; otherwise the chips take channels 3 and 1.
    if (drawing == 2 || drawing == 4) {
        smu_.SmuSelectPinGroup(1);
        smu_.SmuSetPolarity(polarity);
        smu_.SmuSelectChannel(1);
        wiring.probed = {.group = 1, .channel = 1, .polarity = polarity};
        const bool r = ColourSaysChipOne();
        wiring.chips[0] = {.channel = r ? 1 : 3};
        wiring.chips[1] = {.channel = r ? 3 : 1};
        return wiring;
    }
    // Drawings 3 and 5 are probed by conduction, with the relays switched as polarity, group 0,
    // channel 1: a different order from SelectRelays.
    smu_.SmuSetPolarity(polarity);
    smu_.SmuSelectPinGroup(0);
    smu_.SmuSelectChannel(1);
    wiring.probed = {.group = 0, .channel = 1, .polarity = polarity};
    if (ChipOneConducts()) {
        wiring.chips[0] = {.group = 0, .channel = 1};
    } else {
        // When chip 1 does not conduct, it is reached on channel 3 through group 2 for drawing 3
        // and group 3 for drawing 5. In either case chip 2 only changes the channel to 2, on top
        // of chip 1's group.
        wiring.chips[0] = {.group = drawing == 3 ? 2 : 3, .channel = 3};
    }
    wiring.chips[1] = {.channel = 2};
    return wiring;
}

PackageWiring OrientationProbe::FourPinTwoChip() {
    // The two candidate settings are given to the chips in one order or the other, depending on
    // whether the first setting lights chip 1.
    const RelaySetting first{.group = 1, .channel = 3, .polarity = 1};
    const RelaySetting second{.group = 2, .channel = 1, .polarity = 0};
    PackageWiring wiring{.chipCount = 2, .probed = first};
    SelectRelays(smu_, first);
    const bool a = ColourSaysChipOne();
    wiring.chips[0] = a ? first : second;
    wiring.chips[1] = a ? second : first;
    return wiring;
}

PackageWiring OrientationProbe::FourPinThreeChip(int drawing) {
    // Example: drawing 6 probes with group 1 and polarity 1. If chip 1 conducts, the chips use
    // group 1 with channels 3, 1, 2; otherwise group 2 with channels 1, 3, 2.
    const ThreeChipLayout& layout = *ThreeChipLayoutOf(drawing);
    PackageWiring wiring{
        .chipCount = 3,
        .probed = {.group = layout.probeGroup, .channel = 1, .polarity = layout.probePolarity}};
    SelectRelays(smu_, wiring.probed);
    const bool conducts = ChipOneConducts();
    const int group = conducts ? layout.groupIfConducts : layout.groupOtherwise;
    const std::array<int, 3>& channels =
        conducts ? layout.channelsIfConducts : layout.channelsOtherwise;
    wiring.chips[0] = {.group = group, .channel = channels[0]};
    // Chips 2 and 3 set only the channel, so through SettingOf they inherit chip 1's group and the
    // probe's polarity.
    wiring.chips[1] = {.channel = channels[1]};
    wiring.chips[2] = {.channel = channels[2]};
    return wiring;
}

PackageWiring OrientationProbe::SixPinThreeChip() {
    // Neither the probe nor any chip sets a polarity, so SettingOf never carries one here.
    PackageWiring wiring{.chipCount = 3, .probed = {.group = 0, .channel = 1}};
    SelectRelays(smu_, wiring.probed);
    // The status flag decides the order: true gives channels 1, 2, 3 for chips 1 to 3, and false
    // gives 3, 2, 1.
    const bool inOrder = smu_.SmuStatusFlag();
    for (int chip = 0; chip < 3; ++chip) {
        wiring.chips[static_cast<size_t>(chip)] = {.channel = inOrder ? chip + 1 : 3 - chip};
    }
    return wiring;
}

}  // namespace led
