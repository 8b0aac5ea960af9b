// The fixture's relay matrix against what the package routines and the drawing-detection trees
// of the station do with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "instruments/sim/diode_model.h"
#include "sim_bench.h"

namespace led {
namespace {

// Checks the fixture's relay matrix against the settings that each package routine and each
// drawing-detection tree uses. Each RoutineCase names the setting a routine probes first and the
// per-chip settings it selects for each answer. The first test presents an LED in each
// orientation, asks the probe, and checks that each chosen setting lights exactly its own chip
// with that chip's forward voltage. TreeA and FourPinTree replay the detection trees through
// Conducts. The last two tests query ConnectionsOf directly, first for wrong settings and then for
// every setting. kPolVolts and kPolMilliamps are the values Conducts passes to SmuMeasureIF.
constexpr double kPolVolts = 5.0, kPolMilliamps = 10.0;
// ShorterWavelength answers true at or below this value, so a separation wavelength of exactly 575
// counts as the shorter side.
constexpr int kMiddleWave = 575;  // between the bicolour lot's green and red chips

// Sets how a routine chooses its chip order. kNone asks nothing and always takes chipsIfTrue.
// kConduction asks Conducts, kColour asks ShorterWavelength, and kStatusFlag reads the unit's
// status flag.
enum class Probe { kNone, kConduction, kColour, kStatusFlag };

// One package routine for one drawing. probeAt is selected before the probe is asked. Each vector
// holds one relay setting per chip, so its length must equal the presented LED's chip count, and
// the test asserts this.
struct RoutineCase {
    int drawing;
    const char* lot;
    Probe probe;
    RelayState probeAt;
    std::vector<RelayState> chipsIfTrue;  // chip 1, 2, 3 when the probe answers true
    // Used only when the probe answers false, which the test expects for a reversed LED. It is
    // empty for the kNone cases, which never take it.
    std::vector<RelayState> chipsIfFalse;
};

// Shorthand for a RelayState brace-initialised as {group, channel, polarity}; every table below
// relies on that field order.
RelayState R(int group, int channel, int polarity) {
    return {group, channel, polarity};
}

// Built once on the first call and kept as a function-local static. Entries are not in drawing
// order, and drawing 17 is the only kStatusFlag case.
const std::vector<RoutineCase>& RoutineCases() {
    static const std::vector<RoutineCase> cases = {
        {0, "white", Probe::kNone, R(0, 1, 0), {R(0, 1, 0)}, {}},
        {10, "white", Probe::kNone, R(0, 1, 1), {R(0, 1, 1)}, {}},
        {1,
         "bicolour",
         Probe::kColour,
         R(0, 1, 1),
         {R(0, 1, 1), R(0, 1, 0)},
         {R(0, 1, 0), R(0, 1, 1)}},
        {11,
         "bicolour",
         Probe::kColour,
         R(0, 1, 1),
         {R(0, 1, 1), R(0, 1, 0)},
         {R(0, 1, 0), R(0, 1, 1)}},
        {2,
         "bicolour",
         Probe::kColour,
         R(1, 1, 1),
         {R(1, 1, 1), R(1, 3, 1)},
         {R(1, 3, 1), R(1, 1, 1)}},
        {4,
         "bicolour",
         Probe::kColour,
         R(1, 1, 0),
         {R(1, 1, 0), R(1, 3, 0)},
         {R(1, 3, 0), R(1, 1, 0)}},
        {3,
         "bicolour",
         Probe::kConduction,
         R(0, 1, 1),
         {R(0, 1, 1), R(0, 2, 1)},
         {R(2, 3, 1), R(2, 2, 1)}},
        {5,
         "bicolour",
         Probe::kConduction,
         R(0, 1, 0),
         {R(0, 1, 0), R(0, 2, 0)},
         {R(3, 3, 0), R(3, 2, 0)}},
        {12,
         "bicolour",
         Probe::kColour,
         R(1, 3, 1),
         {R(1, 3, 1), R(2, 1, 0)},
         {R(2, 1, 0), R(1, 3, 1)}},
        {6,
         "rgb",
         Probe::kConduction,
         R(1, 1, 1),
         {R(1, 3, 1), R(1, 1, 1), R(1, 2, 1)},
         {R(2, 1, 1), R(2, 3, 1), R(2, 2, 1)}},
        {8,
         "rgb",
         Probe::kConduction,
         R(1, 1, 0),
         {R(1, 3, 0), R(1, 1, 0), R(1, 2, 0)},
         {R(2, 1, 0), R(2, 3, 0), R(2, 2, 0)}},
        {7,
         "rgb",
         Probe::kConduction,
         R(0, 1, 1),
         {R(0, 1, 1), R(0, 2, 1), R(0, 3, 1)},
         {R(3, 3, 1), R(3, 2, 1), R(3, 1, 1)}},
        {9,
         "rgb",
         Probe::kConduction,
         R(0, 1, 0),
         {R(0, 1, 0), R(0, 2, 0), R(0, 3, 0)},
         {R(3, 3, 0), R(3, 2, 0), R(3, 1, 0)}},
        {13,
         "rgb",
         Probe::kConduction,
         R(1, 1, 1),
         {R(1, 1, 1), R(1, 2, 1), R(1, 3, 1)},
         {R(3, 1, 1), R(3, 2, 1), R(3, 3, 1)}},
        {14,
         "rgb",
         Probe::kConduction,
         R(0, 1, 1),
         {R(0, 1, 1), R(0, 2, 1), R(0, 3, 1)},
         {R(2, 1, 1), R(2, 2, 1), R(2, 3, 1)}},
        {15,
         "rgb",
         Probe::kConduction,
         R(1, 1, 0),
         {R(1, 1, 0), R(1, 2, 0), R(1, 3, 0)},
         {R(3, 1, 0), R(3, 2, 0), R(3, 3, 0)}},
        {16,
         "rgb",
         Probe::kConduction,
         R(0, 1, 0),
         {R(0, 1, 0), R(0, 2, 0), R(0, 3, 0)},
         {R(2, 1, 0), R(2, 2, 0), R(2, 3, 0)}},
        // The six-pin routine leaves the polarity as it was: either must do.
        {17,
         "rgb",
         Probe::kStatusFlag,
         R(0, 1, 1),
         {R(0, 1, 0), R(0, 2, 1), R(0, 3, 0)},
         {R(0, 3, 1), R(0, 2, 0), R(0, 1, 1)}},
    };
    return cases;
}

// Counts as conducting only when the measured current is strictly between 9 and 11, that is,
// within 1 of the 10 requested; a reading at or beyond either bound answers false.
bool Conducts(SimBench& bench) {
    const double reading = bench.smu.SmuMeasureIF(kPolVolts, kPolMilliamps, 1);
    return kPolMilliamps - 1 < reading && reading < kPolMilliamps + 1;
}

// The colour probe: chip 1's spectrum at its keep-light drive, told apart by wavelength.
bool ShorterWavelength(SimBench& bench) {
    auto result = std::make_unique<EmissionResult>();
    auto spectrum = std::make_unique<EmissionSpectrum>();
    // The source is switched on before the acquisition so that the spectrum holds the LED's light,
    // and switched off afterwards.
    bench.smu.SmuSourceOn(5.0, 20.0);
    // Acquires chip index 0 at time 5.0 with one average and boxcar 3. A nonzero return fails the
    // test without stopping it, and the wavelength is still read.
    EXPECT_EQ(bench.spectrometer.Emission_GetData_3LED(0, 5.0f, 1, 3, *result, *spectrum), 0);
    bench.smu.SmuOutputOff(1, 0);
    // A separation wavelength of 575 or less answers true, and anything above it answers false.
    return bench.spectrometer.GetSeparationWavelength(1, 0) <= kMiddleWave;
}

// kNone falls out of the switch and answers true, so a routine without a probe always takes
// chipsIfTrue.
bool AskProbe(SimBench& bench, Probe probe) {
    switch (probe) {
        case Probe::kConduction:
            return Conducts(bench);
        case Probe::kColour:
            return ShorterWavelength(bench);
        case Probe::kStatusFlag:
            return bench.smu.SmuStatusFlag();
        case Probe::kNone:
            break;
    }
    return true;
}

// For every routine case, and for each orientation the drawing has, presents an LED lying that way
// and asks the probe at probeAt. It expects true for normal and false for reversed, then lights
// each chip's setting in turn.
TEST(PackageWiring, RoutineSettingsLightEachChipForwardInBothOrientations) {
    for (const RoutineCase& c : RoutineCases()) {
        for (const bool reversed : {false, true}) {
            // Drawings for which DrawingHasOrientation is false run only the normal pass.
            if (reversed && !DrawingHasOrientation(c.drawing)) {
                continue;
            }
            SCOPED_TRACE(testing::Message()
                         << "drawing " << c.drawing << (reversed ? " reversed" : " normal"));
            // Each pass builds a fresh bench with the default seed, so both orientation searches
            // start from the same LED sequence.
            SimBench bench(SoundLot(c.lot, c.drawing));
            bench.PresentOriented(reversed);
            bench.Select(c.probeAt);
            const bool answer = AskProbe(bench, c.probe);
            // kNone always answers true, so its answer says nothing about orientation and is not
            // checked.
            if (c.probe != Probe::kNone) {
                EXPECT_EQ(answer, !reversed);
            }

            // Picks the routine's chip order. For example, drawing 3 reversed fails to conduct at
            // R(0, 1, 1), so it uses R(2, 3, 1) and then R(2, 2, 1).
            const auto& settings = answer ? c.chipsIfTrue : c.chipsIfFalse;
            // There must be exactly one setting per chip of the presented LED. The fatal assertion
            // stops the case before chips[chip] is indexed below.
            ASSERT_EQ(static_cast<int>(settings.size()), bench.fixture->CurrentLed()->chipCount);
            for (int chip = 0; chip < static_cast<int>(settings.size()); ++chip) {
                bench.Select(settings[chip]);
                bench.smu.SmuSourceOn(5.0, 20.0);
                // LitChips is a bit set, so chip index 1 lit alone reads 2. Any second chip lit at
                // the same time fails the check.
                EXPECT_EQ(bench.LitChips(), 1 << chip) << "chip " << chip + 1;
                bench.smu.SmuOutputOff(1, 0);
                // The unit reads this chip's own forward voltage.
                const double vf = bench.smu.SmuMeasureVF(10.0, 20.0, 0) + kFixtureVfOffsetVolts;
                const auto& diode = bench.fixture->CurrentLed()->chips[chip].diode;
                // The offset-corrected reading must match this chip's own diode model at 0.020
                // within 0.003. This is how a forward current in the right chip is told from one
                // in another chip of the same package.
                EXPECT_NEAR(vf, ForwardVolts(diode, 0.020), 0.003) << "chip " << chip + 1;
            }
        }
    }
}

// The drawing-detection trees of the chip-type page, walked with the conduction probe.
int TreeA(const std::function<bool(RelayState)>& conducts) {
    // Covers two-chip drawings 2 to 5. It tries group 1 channel 3 in polarity 1, then in polarity
    // 0, and otherwise falls back to group 2. Drawings 3 and 5 each appear on two paths, because a
    // reversed LED answers the questions differently. For example, conduction at R(1, 3, 1) but
    // not at R(1, 1, 1) gives 5.
    if (conducts(R(1, 3, 1))) {
        return conducts(R(1, 1, 1)) ? 2 : 5;
    }
    if (conducts(R(1, 3, 0))) {
        return conducts(R(1, 1, 0)) ? 4 : 3;
    }
    return conducts(R(2, 3, 1)) ? 3 : 5;
}

// Tree B for through-hole packages (surfaceMount false), tree C for surface-mount ones.
int FourPinTree(const std::function<bool(RelayState)>& conducts, bool surfaceMount) {
    // Each leaf names a through-hole and a surface-mount drawing. For example, pick(6, 13) returns
    // 6 for through-hole and 13 for surface-mount.
    const auto pick = [&](int through, int surface) { return surfaceMount ? surface : through; };
    if (conducts(R(1, 3, 1))) {
        return conducts(R(1, 2, 1)) ? pick(6, 13) : pick(9, 16);
    }
    if (conducts(R(1, 3, 0))) {
        return conducts(R(1, 2, 0)) ? pick(8, 15) : pick(7, 14);
    }
    // Reached only when channel 3 conducts in neither polarity; the tree then tests channel 2 and
    // finally channel 1.
    if (conducts(R(1, 2, 0))) {
        return pick(7, 13);
    }
    if (conducts(R(1, 2, 1))) {
        return pick(9, 15);
    }
    // If nothing above conducts, channel 1 in polarity 1 splits the last pair: 8 or 16 when it
    // conducts, 6 or 14 when it does not.
    return conducts(R(1, 1, 1)) ? pick(8, 16) : pick(6, 14);
}

// Walks the matching tree for every drawing it covers, in both orientations, and expects the
// drawing number back.
TEST(PackageWiring, DetectionTreesFindTheDrawingInBothOrientations) {
    for (int drawing : {2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 15, 16}) {
        for (const bool reversed : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "drawing " << drawing << (reversed ? " reversed" : ""));
            // In this list, drawings 2 to 5 are the two-chip bicolour ones and the rest are rgb;
            // drawings 13 and above are the surface-mount ones that FourPinTree is told about.
            const bool twoChips = drawing <= 5;
            SimBench bench(SoundLot(twoChips ? "bicolour" : "rgb", drawing));
            bench.PresentOriented(reversed);
            // Every question re-selects all three relay fields before measuring, so no answer
            // depends on the previous question's setting.
            const auto conducts = [&](RelayState setting) {
                bench.Select(setting);
                return Conducts(bench);
            };
            const int found = twoChips ? TreeA(conducts) : FourPinTree(conducts, drawing >= 13);
            EXPECT_EQ(found, drawing);
        }
    }
}

// One setting on one drawing and orientation, with the connections ConnectionsOf should report.
// Each pair holds a 0-based chip index and whether that chip is reached forward. The pairs are
// written in sorted order, because the test sorts before comparing.
struct WrongSettingCase {
    int drawing;
    bool reversed;
    RelayState setting;
    std::vector<std::pair<int, bool>> reaches;  // chip 0..2, forward
};

// Checks where current goes for settings the routines do not use. A wrong routine entry therefore
// shows up as a reversed chip, the wrong chip or no chip.
TEST(PackageWiring, AWrongSettingReachesTheWrongChipAReversedChipOrNothing) {
    const WrongSettingCase cases[] = {
        {2, false, R(1, 1, 0), {{0, false}}},             // wrong polarity: chip 1 reversed
        {1, false, R(0, 1, 0), {{0, false}, {1, true}}},  // the antiparallel chip instead
        {17, true, R(0, 1, 0), {{2, true}}},              // chip 3 where chip 1 was expected
        {6, true, R(1, 3, 1), {}},                        // normal-way settings on a reversed LED
        {13, true, R(1, 1, 1), {}},
        {0, false, R(1, 1, 0), {}},
        {5, true, R(2, 3, 0), {}},  // group 2 reaches nothing; the routine uses group 3
    };
    for (const WrongSettingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "drawing " << c.drawing);
        const RelayPath path = ConnectionsOf(c.drawing, c.reversed, c.setting);
        std::vector<std::pair<int, bool>> reaches;
        for (int i = 0; i < path.count; ++i) {
            reaches.emplace_back(path.connections[i].chip, path.connections[i].forward);
        }
        // Sorting makes the comparison independent of the order ConnectionsOf lists connections.
        // An empty expectation means the setting reaches no chip.
        std::sort(reaches.begin(), reaches.end());
        EXPECT_EQ(reaches, c.reaches);
    }
}

// Sweeps all 24 settings (4 groups, 3 channels, 2 polarities) for drawings 0 to 17 in both
// orientations.
TEST(PackageWiring, EverySettingLightsAtMostOneChipAndEveryChipIsReachable) {
    for (int drawing = 0; drawing <= 17; ++drawing) {
        for (const bool reversed : {false, true}) {
            // Counts, per chip, how many settings light it forward. Every count must end above
            // zero, so each chip is reachable in each orientation.
            std::vector<int> forwardSettings(ChipCountOfDrawing(drawing), 0);
            for (int group = 0; group <= 3; ++group) {
                for (int channel = 1; channel <= 3; ++channel) {
                    for (int polarity = 0; polarity <= 1; ++polarity) {
                        const RelayPath path =
                            ConnectionsOf(drawing, reversed, R(group, channel, polarity));
                        int forward = 0;
                        for (int i = 0; i < path.count; ++i) {
                            const ChipConnection& c = path.connections[i];
                            // A connection to a chip the drawing lacks is fatal here, before
                            // forwardSettings is indexed with it.
                            ASSERT_LT(c.chip, ChipCountOfDrawing(drawing)) << drawing;
                            if (c.forward) {
                                ++forward;
                                ++forwardSettings[c.chip];
                            }
                        }
                        // No single setting may light more than one chip forward; reverse
                        // connections alongside it are allowed.
                        EXPECT_LE(forward, 1) << drawing;
                    }
                }
            }
            for (int count : forwardSettings) {
                EXPECT_GT(count, 0) << "drawing " << drawing;
            }
        }
    }
    // Drawing 18 is past the swept range, and channel 4 is past channel 3; both give an empty
    // path.
    EXPECT_EQ(ConnectionsOf(18, false, R(0, 1, 0)).count, 0);
    EXPECT_EQ(ConnectionsOf(0, false, R(0, 4, 0)).count, 0);
}

}  // namespace
}  // namespace led
