// The lot catalogue and the LEDs drawn from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "instruments/colorimetry/cct.h"
#include "instruments/sim/lot_sampler.h"
#include "sim_bench.h"

namespace led {
namespace {

// Copies the named catalogue lot into a shared PreparedLot; FindLot's result is dereferenced
// without a check, so the name must exist.
LotSampler SamplerFor(std::string_view name, uint64_t seed = 11) {
    return LotSampler(std::make_shared<const PreparedLot>(*FindLot(name)), seed);
}

// The peak is the first emission bin with the largest value, turned into nm by EmissionWavelength.
double PeakNm(const SimChip& chip) {
    const auto peak = std::max_element(chip.emission.begin(), chip.emission.end());
    return EmissionWavelength(static_cast<int>(peak - chip.emission.begin()));
}

TEST(Lots, TheCatalogueAndItsNames) {
    for (const LotDescription& lot : ListLots()) {
        // Each lot's drawing must imply its own chip count.
        EXPECT_EQ(ChipCountOfDrawing(lot.drawing), lot.chipCount) << lot.name;
        const auto found = FindLot(lot.name);
        ASSERT_TRUE(found) << lot.name;
        EXPECT_EQ(found->summary, lot.summary);
    }
    // Names of the form white-<number> give a lot with that nominal CCT; the rejected names show
    // that 2400 and 9000 fail, as do malformed numbers and the empty name.
    ASSERT_TRUE(FindLot("white-3000"));
    EXPECT_EQ(FindLot("white-3000")->chips[0].optical.white.nominalCctK, 3000.0);
    for (const char* bad : {"white-2400", "white-9000", "white-30x0", "white-", "nope", ""}) {
        EXPECT_FALSE(FindLot(bad)) << bad;
    }
    // WithDrawing returns nothing when the lot's chips do not match the drawing's chip count.
    EXPECT_FALSE(WithDrawing(*FindLot("white"), 1));  // one chip cannot sit in a two-chip drawing
    EXPECT_FALSE(WithDrawing(*FindLot("rgb"), 18));
    EXPECT_EQ(WithDrawing(*FindLot("bicolour"), 12)->drawing, 12);
}

TEST(Lots, WhiteLotsCentreOnTheirCctWithTheirSpread) {
    for (const char* name : {"white-2700", "white", "white-6500"}) {
        SCOPED_TRACE(name);
        LotSampler sampler = SamplerFor(name);
        const double nominal = sampler.lot().description().chips[0].optical.white.nominalCctK;
        std::vector<double> ccts;
        int offColour = 0, goodVf = 0, sound = 0;
        double duvSum = 0.0;
        for (int i = 0; i < 1000; ++i) {
            const auto led = sampler.Next();
            const SimChip& chip = led->chips[0];
            // The CCT and duv come from the uv of the chip's emission on the colour grid.
            const CctDuv colour = CctFromUv(ColourOfGrid(ColourGridOf(chip.emission)).uv);
            if (led->defects.outOfColour) {
                ++offColour;
                // An out-of-colour LED must be over 400 K off nominal or over 0.007 in duv; it is
                // kept out of the statistics.
                EXPECT_TRUE(std::abs(colour.cct - nominal) > 400.0 || std::abs(colour.duv) > 0.007);
                continue;
            }
            ccts.push_back(colour.cct);
            duvSum += colour.duv;
            // Leaky and dead LEDs still count towards the colour statistics, but not towards the
            // VF and leakage checks.
            if (led->defects.highLeakage || led->defects.dead) {
                continue;
            }
            ++sound;
            const double vf = ForwardVolts(chip.diode, 0.020);
            goodVf += vf > 2.9 && vf < 3.3;
            // Leakage at 5 V reverse through the shunt, in nA: a shunt of 1e10 ohm gives 0.5 nA.
            const double leakageNa = 5.0 / chip.diode.shuntOhms * 1e9;
            EXPECT_GT(leakageNa, 0.05);
            EXPECT_LT(leakageNa, 100.0);
        }
        double mean = 0.0, squares = 0.0;
        for (double cct : ccts) {
            // Summing cct / size gives the mean directly.
            mean += cct / ccts.size();
        }
        for (double cct : ccts) {
            squares += (cct - mean) * (cct - mean);
        }
        EXPECT_NEAR(mean, nominal, 25.0);
        // The population standard deviation must be 75 K +- 25 K.
        EXPECT_NEAR(std::sqrt(squares / ccts.size()), 75.0, 25.0);
        EXPECT_NEAR(duvSum / ccts.size(), 0.0, 0.002);
        // About 3 % out of colour: 30 of 1000, +- 15.
        EXPECT_NEAR(offColour / 1000.0, 0.03, 0.015);
        // More than 99 % of the sound LEDs have a VF at 20 mA between 2.9 and 3.3 V.
        EXPECT_GT(goodVf, 0.99 * sound);
    }
}

TEST(Lots, LineLotsPeakAtTheirWavelength) {
    const struct {
        const char* lot;
        int chip;
        double peakNm;
    } cases[] = {{"blue", 0, 455.0}, {"green", 0, 525.0},    {"amber", 0, 590.0},
                 {"red", 0, 625.0},  {"bicolour", 0, 525.0}, {"bicolour", 1, 625.0},
                 {"rgb", 2, 465.0}};
    for (const auto& c : cases) {
        // Chips are shown counting from 1.
        SCOPED_TRACE(testing::Message() << c.lot << " chip " << c.chip + 1);
        LotSampler sampler = SamplerFor(c.lot);
        std::vector<double> peaks;
        for (int i = 0; i < 300; ++i) {
            const auto led = sampler.Next();
            if (!led->defects.outOfColour) {
                peaks.push_back(PeakNm(led->chips[c.chip]));
            }
        }
        std::sort(peaks.begin(), peaks.end());
        // The line tails to the red, so its peak lies a little short of the centre wavelength.
        EXPECT_NEAR(peaks[peaks.size() / 2], c.peakNm, 3.0);
        EXPECT_GT(peaks.front(), c.peakNm - 15.0);
        EXPECT_LT(peaks.back(), c.peakNm + 15.0);
    }
}

TEST(Lots, OrientationAndDefectsFollowTheirShares) {
    LotSampler sampler = SamplerFor("rgb");
    const DefectShares& shares = sampler.lot().description().defects;
    int reversed = 0, dead = 0, open = 0, leaky = 0;
    constexpr int kCount = 20000;
    // 20000 draws make the binomial spread small: at a share of 0.5 one standard deviation is
    // about 0.0035, so 0.02 is several of them.
    for (int i = 0; i < kCount; ++i) {
        const auto led = sampler.Next();
        reversed += led->reversed;
        dead += led->defects.dead;
        // openChip is -1 when no chip is open, otherwise the index of the chip marked open.
        if (led->defects.openChip >= 0) {
            ++open;
            EXPECT_TRUE(led->chips[led->defects.openChip].open);
        }
        leaky += led->defects.highLeakage;
    }
    EXPECT_NEAR(reversed / double(kCount), 0.5, 0.02);
    EXPECT_NEAR(dead / double(kCount), shares.dead, 0.002);
    EXPECT_NEAR(open / double(kCount), shares.openChip, 0.003);
    EXPECT_NEAR(leaky / double(kCount), shares.highLeakage, 0.003);

    // A single-chip lot never gives a reversed LED.
    LotSampler single = SamplerFor("white");
    for (int i = 0; i < 200; ++i) {
        EXPECT_FALSE(single.Next()->reversed);
    }
}

// Compares only the listed fields, chip by chip up to a's chip count, together with serial,
// orientation, chip count and the out-of-colour flag.
bool SameLed(const SimLed& a, const SimLed& b) {
    for (int k = 0; k < a.chipCount; ++k) {
        if (a.chips[k].diode.saturationAmps != b.chips[k].diode.saturationAmps) {
            return false;
        }
        if (a.chips[k].emission != b.chips[k].emission) {
            return false;
        }
        if (a.chips[k].fluxMwAtNominal != b.chips[k].fluxMwAtNominal) {
            return false;
        }
    }
    return a.serial == b.serial && a.reversed == b.reversed && a.chipCount == b.chipCount &&
           a.defects.outOfColour == b.defects.outOfColour;
}

// The same seed must repeat the sequence exactly, and seed 43 must differ at every one of the 50
// LEDs.
TEST(Lots, TheSameSeedGivesTheSameLeds) {
    LotSampler first = SamplerFor("rgb", 42), second = SamplerFor("rgb", 42);
    LotSampler other = SamplerFor("rgb", 43);
    int differ = 0;
    for (int i = 0; i < 50; ++i) {
        const auto a = first.Next();
        EXPECT_TRUE(SameLed(*a, *second.Next()));
        differ += !SameLed(*a, *other.Next());
    }
    EXPECT_EQ(differ, 50);
}

TEST(Fixture, PresentsTheNextLedUnlessToldToKeepIt) {
    SimBench bench(SoundLot("white"));
    // Serials start at 1 and grow by one on each PresentNextLed, unless SetKeepSameLed(true) holds
    // the current LED.
    EXPECT_EQ(bench.fixture->CurrentLed()->serial, 1u);
    bench.fixture->PresentNextLed();
    EXPECT_EQ(bench.fixture->CurrentLed()->serial, 2u);
    bench.fixture->SetKeepSameLed(true);
    bench.fixture->PresentNextLed();
    EXPECT_EQ(bench.fixture->CurrentLed()->serial, 2u);
}

}  // namespace
}  // namespace led
