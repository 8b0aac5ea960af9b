// The diode model and the simulated source-measure unit: forward curve, compliance, reverse
// leakage and breakdown, heating, intensity probe, mixed drive, status flag and timing.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "instruments/sim/diode_model.h"
#include "sim_bench.h"

namespace led {
namespace {

TEST(DiodeModel, ForwardAndReverseCurvesInvertThemselves) {
    DiodeParams diode = DiodeFromOperatingPoint(3.1, 0.020, 2.6, 9.0, 2e-9, 28.0, 200.0);
    diode.shuntOhms = 1e24;  // so that the forward current is the diode's alone
    for (double amps : {1e-9, 1e-6, 1e-3, 0.02, 0.2, 1.0}) {
        EXPECT_NEAR(ForwardAmps(diode, ForwardVolts(diode, amps)) / amps, 1.0, 1e-9) << amps;
    }
    EXPECT_NEAR(ForwardVolts(diode, 0.020), 3.1, 1e-9);
    diode.shuntOhms = 2.5e9;
    for (double volts : {1.0, 5.0, 27.9, 28.5, 40.0}) {
        EXPECT_NEAR(ReverseVolts(diode, ReverseAmps(diode, volts)), volts, 1e-9) << volts;
    }
    for (double x : {-50.0, -5.0, 0.0, 1.0, 5.0, 50.0, 800.0}) {
        const double w = LambertWOfExp(x);
        EXPECT_NEAR(w + std::log(w), x, 1e-9 * std::max(1.0, std::abs(x))) << x;
    }
}

struct ElectricalTest : testing::Test {
    SimBench bench{SoundLot("white")};
    const SimChip& Chip() const { return bench.fixture->CurrentLed()->chips[0]; }
    SimulatedSmu& smu = bench.smu;
};

TEST_F(ElectricalTest, CurrentAtTheForwardVoltageGivesTheCurrentBack) {
    for (double milliamps : {1.0, 20.0, 100.0}) {
        const double vf = smu.SmuMeasureVF(10.0, milliamps, 0) + kFixtureVfOffsetVolts;
        EXPECT_NEAR(smu.SmuMeasureIF(vf, 1000.0, 0) / milliamps, 1.0, 0.02) << milliamps;
    }
}

TEST_F(ElectricalTest, AReadingBeyondTheComplianceReadsTheCompliance) {
    // VF needs about 3.1 V, IF at 5 V would be amperes, 40 V reverse is beyond breakdown and
    // breakdown (about 28 V) is beyond 10 V.
    EXPECT_DOUBLE_EQ(smu.SmuMeasureVF(2.5, 20.0, 0) + kFixtureVfOffsetVolts, 2.5);
    EXPECT_DOUBLE_EQ(smu.SmuMeasureIF(5.0, 30.0, 0), 30.0);
    EXPECT_DOUBLE_EQ(smu.SmuMeasureIR(40.0, 0.1, 0), 0.1);
    EXPECT_DOUBLE_EQ(smu.SmuMeasureVR(10.0, 0.01, 0), 10.0);
    EXPECT_DOUBLE_EQ(smu.SmuMeasureVF(5.0, 0.0, 0), 0.0);  // no drive, no reading
}

TEST_F(ElectricalTest, ReverseLeakageAndBreakdown) {
    const DiodeParams& diode = Chip().diode;
    const double leakage = 5.0 / diode.shuntOhms * 1000.0;  // mA
    EXPECT_GT(leakage, 1e-7);                               // a few nA, as the unit reads it in mA
    EXPECT_LT(leakage, 1e-4);
    EXPECT_NEAR(smu.SmuMeasureIR(5.0, 0.1, 0), leakage, 0.05 * leakage + 1e-6);
    // At a reverse current of 10 uA the chip sits just above its breakdown voltage.
    const double vr = smu.SmuMeasureVR(60.0, 0.01, 0);
    EXPECT_NEAR(vr, ReverseVolts(diode, 1e-5), 0.003);
    EXPECT_NEAR(vr, diode.breakdownVolts, 0.01);
    // Two volts beyond breakdown the current is milliamps.
    EXPECT_GT(smu.SmuMeasureIR(diode.breakdownVolts + 2.0, 100.0, 0), 1.0);

    LotDescription leaky = SoundLot("white");
    leaky.defects.highLeakage = 1.0;
    SimBench leakyBench(leaky);
    EXPECT_GT(leakyBench.smu.SmuMeasureIR(5.0, 0.1, 0), 0.002);
}

TEST_F(ElectricalTest, IntensityProbeSaturatesAtTooHighAGain) {
    double readings[4];
    for (int gain = 0; gain < 4; ++gain) {
        readings[gain] = smu.SmuMeasureIV(0, gain, 5.0, 20.0, 0, 1);
    }
    EXPECT_GE(readings[0], 31000.0);  // most gain: saturated
    EXPECT_LT(readings[1], 31000.0);
    EXPECT_NEAR(readings[1] / readings[2], 10.0, 0.2);
    EXPECT_NEAR(readings[2] / readings[3], 10.0, 0.2);
    // The range probe (mode 0): 0 when saturated, else the headroom up to saturation.
    EXPECT_EQ(smu.SmuMeasureIV(0, 0, 5.0, 20.0, 0, 0), 0.0);
    EXPECT_NEAR(smu.SmuMeasureIV(0, 2, 5.0, 20.0, 0, 0), 31000.0 / readings[2],
                0.02 * 31000.0 / readings[2]);
    // More current, more light.
    EXPECT_GT(smu.SmuMeasureIV(0, 3, 5.0, 40.0, 0, 1), 1.5 * readings[3]);
}

TEST_F(ElectricalTest, SelfHeatingAndThyristorReadings) {
    const double dvf = smu.SmuMeasureDVF(20.0, 20);
    EXPECT_GT(dvf, 0.010);  // tens of mV
    EXPECT_LT(dvf, 0.060);
    EXPECT_GT(smu.SmuMeasureDVF(20.0, 60), dvf);
    EXPECT_LT(smu.SmuMeasureDVF(20.0, 2), dvf);

    const double vf = smu.SmuMeasureVF(10.0, 20.0, 0) + kFixtureVfOffsetVolts;
    EXPECT_NEAR(smu.SmuMeasureTHY(10.0, 20.0), vf, 0.003);
    LotDescription snapping = SoundLot("white");
    snapping.defects.thyristor = 1.0;
    SimBench snappingBench(snapping);
    const double normalVf = snappingBench.smu.SmuMeasureVF(10.0, 20.0, 0) + kFixtureVfOffsetVolts;
    EXPECT_GT(snappingBench.smu.SmuMeasureTHY(10.0, 20.0), normalVf + 1.4);
}

TEST(Polarity, CheckTellsForwardReverseAndNoConduction) {
    SimBench sound(SoundLot("white"));
    sound.Select({0, 1, 0});
    EXPECT_GT(sound.smu.SmuPolarityCheck(5.0, 10.0, 1), 0.0);

    LotDescription deadLot = SoundLot("white");
    deadLot.defects.dead = 1.0;
    SimBench dead(deadLot);
    dead.Select({0, 1, 0});
    EXPECT_EQ(dead.smu.SmuPolarityCheck(5.0, 10.0, 1), 0.0);
    EXPECT_EQ(dead.LitChips(), 0);

    // Drawing 2 the normal way round, wrong polarity: chip 1 meets the drive reversed. It does
    // not light, VF reads the compliance and the reverse readings see it conduct.
    SimBench reversedChip(SoundLot("bicolour", 2));
    reversedChip.PresentOriented(false);
    reversedChip.Select({1, 1, 0});
    EXPECT_LT(reversedChip.smu.SmuPolarityCheck(5.0, 10.0, 1), 0.0);
    EXPECT_DOUBLE_EQ(reversedChip.smu.SmuMeasureVF(10.0, 20.0, 0) + kFixtureVfOffsetVolts, 10.0);
    EXPECT_DOUBLE_EQ(reversedChip.smu.SmuMeasureIR(5.0, 0.1, 0), 0.1);
    reversedChip.smu.SmuSourceOn(5.0, 20.0);
    EXPECT_EQ(reversedChip.LitChips(), 0);
}

TEST(StatusFlag, TellsTheOrientationThenThatTheVfOffsetIsMissing) {
    for (const bool reversed : {false, true}) {
        SimBench bench(SoundLot("rgb"));
        bench.PresentOriented(reversed);
        bench.smu.SmuSelectPinGroup(0);
        bench.smu.SmuSelectChannel(1);
        EXPECT_EQ(bench.smu.SmuStatusFlag(), !reversed);
        const int chip = reversed ? 2 : 0;
        const double vf = bench.smu.SmuMeasureVF(10.0, 20.0, 0);
        EXPECT_FALSE(bench.smu.SmuStatusFlag());
        const auto& diode = bench.fixture->CurrentLed()->chips[chip].diode;
        EXPECT_NEAR(vf + kFixtureVfOffsetVolts, ForwardVolts(diode, 0.020), 0.003);
    }
}

TEST(MixedDrive, ThreeChannelsLightTheThreeChipsAndSwitchOffInTurn) {
    SimBench bench(SoundLot("rgb"));
    bench.PresentOriented(true);
    bench.Select({0, 1, 0});
    SimulatedSmu& smu = bench.smu;
    smu.SmuSourceOn(5.0, 20.0);
    EXPECT_EQ(bench.LitChips(), 0b100);  // reversed: channel 1 reaches chip 3
    smu.SmuSetChannelCount(3);
    smu.SmuSourceAux(5.0, 20.0, 2);
    smu.SmuSourceAux(5.0, 20.0, 3);
    EXPECT_EQ(bench.LitChips(), 0b111);
    smu.SmuSourceAux(0.0, 0.0, 2);
    EXPECT_EQ(bench.LitChips(), 0b101);
    smu.SmuSourceAux(0.0, 0.0, 3);
    smu.SmuOutputOff(1, 0);
    EXPECT_EQ(bench.LitChips(), 0);
    smu.SmuSourceOn(5.0, 20.0);  // one channel again, through the relays
    EXPECT_EQ(bench.LitChips(), 0b100);
    smu.SmuSetChannelCount(3);
    smu.SmuSourceAux(5.0, 20.0, 2);
    bench.Select({0, 3, 0});  // a new relay setting also ends the three-channel drive
    EXPECT_EQ(bench.LitChips(), 0b001);
    smu.SmuOutputOff(1, 0);

    // A mixed intensity reading sees the three chips together.
    double single = 0.0;
    const RelayState chips[] = {{0, 3, 0}, {0, 2, 0}, {0, 1, 0}};
    for (const RelayState& setting : chips) {
        bench.Select(setting);
        single += smu.SmuMeasureIV(0, 2, 5.0, 20.0, 0, 1);
    }
    smu.SmuSetMixDrive(5.0, 5.0, 20.0, 20.0);
    EXPECT_NEAR(smu.SmuMeasureIV(1, 2, 5.0, 20.0, 0, 1), single, 0.02 * single);
}

TEST(HoldMeasurements, ReadWithTheOutputLeftOn) {
    SimBench bench(SoundLot("white"));
    SimulatedSmu& smu = bench.smu;
    EXPECT_EQ(smu.SmuHoldMeasureVF(0), 0.0);  // output off: nothing to read
    smu.SmuSourceOn(5.0, 20.0);
    EXPECT_NEAR(smu.SmuHoldMeasureVF(0), smu.SmuMeasureVF(5.0, 20.0, 0), 0.003);
    EXPECT_NEAR(smu.SmuHoldMeasureIF(0), 20.0, 1e-9);
    EXPECT_DOUBLE_EQ(smu.SmuHoldMeasureVR(0), 5.0);  // 20 mA reverse: at the compliance
    smu.SmuSourceOn(5.0, 0.1);
    const double ir = smu.SmuMeasureIR(5.0, 0.1, 0);
    EXPECT_NEAR(smu.SmuHoldMeasureIR(0), ir, 0.1 * ir + 1e-6);
}

TEST(Timing, DelaysPassOnTheClock) {
    SimBench bench(SoundLot("white"));
    const int64_t start = bench.clock->NowMicros();
    bench.smu.SmuMeasureVF(5.0, 20.0, 10);
    bench.smu.SmuDelay(250);
    bench.smu.SmuOutputOff(1, 600);
    bench.smu.SmuMeasureDVF(20.0, 30);
    EXPECT_EQ(bench.clock->NowMicros() - start, 10000 + 250 + 600 + 30000);

    // Fast mode: a hundred seconds of delays cost next to no wall time.
    const auto wall = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i) {
        bench.smu.SmuMeasureVF(5.0, 20.0, 100);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - wall, std::chrono::seconds(10));
    EXPECT_EQ(bench.clock->NowMicros() - start, 40850 + 100'000'000);

    // Real time: the delay really passes.
    SimulatedSmu realTime(bench.fixture, std::make_shared<SteadyClock>());
    const auto before = std::chrono::steady_clock::now();
    realTime.SmuMeasureVF(5.0, 20.0, 30);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(30));
}

TEST(StartUpAnswers, SelfCheckAndPortsAnswerAsConfigured) {
    SimBench bench(SoundLot("white"));
    EXPECT_EQ(bench.smu.SmuSelfCheck(), 0.0);
    EXPECT_EQ(bench.spectrometer.Emission_Init(), 0);
    bench.fixture->SetSelfCheckCode(12.5);
    bench.fixture->SetSpectrometerInitCode(3);
    EXPECT_EQ(bench.smu.SmuSelfCheck(), 12.5);
    EXPECT_EQ(bench.spectrometer.Emission_Init(), 3);
}

}  // namespace
}  // namespace led
