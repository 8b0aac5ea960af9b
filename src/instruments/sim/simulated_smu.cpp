/*
 * Carries out each source-measure call on the virtual fixture's shared state: a call first sleeps
 * its delay on the fixture's clock, then runs one WithState lambda that reads the relays, sources
 * and LED model and returns the reading. Relay, source and channel calls only record settings in
 * that state; the measurement calls later turn them into a relay path. From that path the diode
 * model gives the current or voltage. The compliance is reported exactly when it is reached, and
 * otherwise Gaussian noise from the state's own generator is added.
 */
#include "instruments/sim/simulated_smu.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "instruments/sim/diode_model.h"

namespace led {
namespace {

// Currents at or below this (0.05 mA) count as no conduction in either direction, so
// SmuPolarityCheck returns exactly 0.0 for them.
constexpr double kConductionMilliamps = 0.05;  // the polarity check's threshold
constexpr double kVoltsNoise = 0.0005;
constexpr double kCurrentNoiseShare = 0.0002;
constexpr double kLeakageNoiseShare = 0.01;
constexpr double kLeakageNoiseFloorMa = 2e-7;
constexpr double kUnitMaxVolts = 10.0;  // compliance of DVF, which gives none
// Indexed by the IV level after clamping to 0..3, so an out-of-range level uses the nearest end of
// the table.
constexpr double kIvGain[] = {100.0, 10.0, 1.0, 0.1};
constexpr double kIvFullScale = 32767.0;
constexpr double kIvSaturation = 31000.0;
constexpr double kIvNoiseShare = 0.003;
constexpr double kIvNoiseCounts = 0.5;
constexpr double kIvNoHeadroomLimit = 99999.0;

using State = VirtualFixture::State;

// The relay path follows from the LED's drawing, whether it sits reversed, and the current relay
// settings. It is recomputed for every reading, so relay changes take effect on the next
// measurement.
RelayPath PathOf(const State& state) {
    return ConnectionsOf(state.led->drawing, state.led->reversed, state.unit.relays);
}

// Draws one standard normal from the fixture state's generator, so every noisy reading advances
// the same shared noise sequence.
double Noisy(State& state, double value, double sd) {
    return value + sd * state.noise.Normal();
}

// A voltage source on the path with a current compliance; the reading in mA.
double CurrentReading(State& state, double volts, double milliamps, bool reverse) {
    // A zero or negative source setting reads exactly 0.0 and draws no noise.
    if (volts <= 0.0 || milliamps <= 0.0) {
        return 0.0;
    }
    const double drawn = PathAmps(*state.led, PathOf(state), volts, reverse) * 1000.0;
    // Compliance reached: the reading is the limit itself, with no noise added.
    if (drawn >= milliamps) {
        return milliamps;
    }
    // Reverse leakage gets 1% noise and forward current 0.02%, plus a small floor so that a
    // near-zero current still varies. Example: 10 mA forward gives sd = 0.0002·10 + 2e-7 ≈ 0.002
    // mA.
    const double share = reverse ? kLeakageNoiseShare : kCurrentNoiseShare;
    return Noisy(state, drawn, share * drawn + kLeakageNoiseFloorMa);
}

// A current source on the path with a voltage compliance; the reading in V.
double VoltageReading(State& state, double volts, double milliamps, bool reverse) {
    if (volts <= 0.0 || milliamps <= 0.0) {
        return 0.0;
    }
    const double needed = PathVolts(*state.led, PathOf(state), milliamps / 1000.0, reverse);
    // The path needs the compliance voltage or more, so the reading is the compliance value,
    // without noise.
    if (needed >= volts) {
        return volts;
    }
    return Noisy(state, needed, kVoltsNoise);
}

double ForwardVfReading(State& state, double volts, double milliamps) {
    const double reading = VoltageReading(state, volts, milliamps, false);
    // A VF reading always clears the status flag, even after relay selection had set it to the
    // orientation.
    state.unit.statusFlag = false;
    // Only a positive reading has the fixture offset subtracted; a zero (no source) stays 0.0.
    return reading > 0.0 ? reading - kFixtureVfOffsetVolts : reading;
}

// Luminous intensity in mcd of a chip at a forward current, for a Lambertian emitter.
double IntensityMcd(const SimChip& chip, double amps) {
    // Dividing the radiant flux in mW by π converts it to on-axis intensity for a Lambertian
    // emitter.
    return ChipFluxMw(chip, amps) * chip.luminousEfficacy / std::numbers::pi;
}

}  // namespace

SimulatedSmu::SimulatedSmu(std::shared_ptr<VirtualFixture> fixture, std::shared_ptr<Clock> clock)
    : fixture_(std::move(fixture)), clock_(std::move(clock)) {}

void SimulatedSmu::WaitMillis(int delay_ms) {
    if (delay_ms > 0) {
        clock_->SleepMicros(static_cast<int64_t>(delay_ms) * 1000);
    }
}

int SimulatedSmu::SmuReadPort(int port) {
    return fixture_->ports().Read(port);
}
void SimulatedSmu::SmuWritePort(int port, int value) {
    fixture_->ports().Write(port, value);
}
void SimulatedSmu::SmuDelay(int micros) {
    clock_->SleepMicros(micros);
}

void SimulatedSmu::SmuSourceOn(double volts, double milliamps) {
    fixture_->WithState([&](State& s) { s.unit.main = {true, volts, milliamps}; });
}

void SimulatedSmu::SmuOutputOff(int channel, int settle) {
    fixture_->WithState([&](State& s) {
        // Channels 2 and 3 switch off only their auxiliary output. Any other channel switches off
        // the main output and drops back to a single output through the relays.
        if (channel == 2 || channel == 3) {
            s.unit.aux[channel - 2].on = false;
        } else {
            s.unit.main.on = false;
            s.unit.channelCount = 1;
        }
    });
    // The settle time passes after the lock is released, in microseconds, not milliseconds.
    clock_->SleepMicros(settle);
}

double SimulatedSmu::SmuPolarityCheck(double volts, double milliamps, int delay_ms) {
    WaitMillis(delay_ms);
    return fixture_->WithState([&](State& s) {
        if (volts <= 0.0 || milliamps <= 0.0) {
            return 0.0;
        }
        const RelayPath path = PathOf(s);
        // Both directions are clipped at the current compliance. The forward direction is tried
        // first, so a path that conducts both ways reports a positive forward current.
        const double forward = std::min(PathAmps(*s.led, path, volts, false) * 1000.0, milliamps);
        if (forward > kConductionMilliamps) {
            return forward;
        }
        const double reverse = std::min(PathAmps(*s.led, path, volts, true) * 1000.0, milliamps);
        return reverse > kConductionMilliamps ? -reverse : 0.0;
    });
}

bool SimulatedSmu::SmuStatusFlag() {
    return fixture_->WithState([](State& s) { return s.unit.statusFlag; });
}

void SimulatedSmu::SmuSetPolarity(int polarity) {
    fixture_->WithState([&](State& s) { s.unit.relays.polarity = polarity; });
}

void SimulatedSmu::SmuSelectChannel(int channel) {
    fixture_->WithState([&](State& s) {
        s.unit.relays.channel = channel;
        // Selecting relays sets the flag to the LED's orientation (true when not reversed) and
        // returns to one relayed output.
        s.unit.statusFlag = !s.led->reversed;
        s.unit.channelCount = 1;
    });
}

void SimulatedSmu::SmuSelectPinGroup(int group) {
    fixture_->WithState([&](State& s) {
        s.unit.relays.group = group;
        s.unit.statusFlag = !s.led->reversed;
        s.unit.channelCount = 1;
    });
}

void SimulatedSmu::SmuSetChannelCount(int count) {
    fixture_->WithState([&](State& s) { s.unit.channelCount = count; });
}

double SimulatedSmu::ForwardCurrent(double volts, double milliamps, int delay_ms) {
    WaitMillis(delay_ms);
    return fixture_->WithState(
        [&](State& s) { return CurrentReading(s, volts, milliamps, false); });
}

double SimulatedSmu::ReverseCurrent(double volts, double milliamps, int delay_ms) {
    WaitMillis(delay_ms);
    return fixture_->WithState([&](State& s) { return CurrentReading(s, volts, milliamps, true); });
}

double SimulatedSmu::ForwardVoltage(double volts, double milliamps, int delay_ms) {
    WaitMillis(delay_ms);
    return fixture_->WithState([&](State& s) { return ForwardVfReading(s, volts, milliamps); });
}

double SimulatedSmu::ReverseVoltage(double volts, double milliamps, int delay_ms) {
    WaitMillis(delay_ms);
    return fixture_->WithState([&](State& s) { return VoltageReading(s, volts, milliamps, true); });
}

SourceSetting SimulatedSmu::MainSource() {
    return fixture_->WithState([](State& s) { return s.unit.main; });
}

double SimulatedSmu::SmuMeasureIF(double volts, double milliamps, int delay_ms) {
    return ForwardCurrent(volts, milliamps, delay_ms);
}

double SimulatedSmu::SmuMeasureIR(double volts, double milliamps, int delay_ms) {
    return ReverseCurrent(volts, milliamps, delay_ms);
}

double SimulatedSmu::SmuMeasureVF(double volts, double milliamps, int delay_ms) {
    return ForwardVoltage(volts, milliamps, delay_ms);
}

double SimulatedSmu::SmuMeasureVR(double volts, double milliamps, int delay_ms) {
    return ReverseVoltage(volts, milliamps, delay_ms);
}

double SimulatedSmu::SmuMeasureTHY(double volts, double milliamps) {
    return fixture_->WithState([&](State& s) {
        if (volts <= 0.0 || milliamps <= 0.0) {
            return 0.0;
        }
        const RelayPath path = PathOf(s);
        double peak = PathVolts(*s.led, path, milliamps / 1000.0, false);
        // A negative index means no chip conducts on this path, so the peak stays the plain path
        // voltage.
        const int chip = ConductingChip(*s.led, path);
        if (chip >= 0) {
            peak += s.led->chips[chip].thyristorExtraVolts;
        }
        // As with the other voltage readings, a peak at or above the voltage limit reads the limit
        // exactly.
        return peak >= volts ? volts : Noisy(s, peak, kVoltsNoise);
    });
}

double SimulatedSmu::SmuMeasureDVF(double milliamps, int delay_ms) {
    WaitMillis(delay_ms);  // the heating pulse
    return fixture_->WithState([&](State& s) {
        const RelayPath path = PathOf(s);
        const int chip = ConductingChip(*s.led, path);
        const double amps = milliamps / 1000.0;
        if (chip < 0 || amps <= 0.0) {
            return 0.0;
        }
        const SimChip& heated = s.led->chips[chip];
        const double start = ForwardVolts(heated.diode, amps);
        // A start VF at or beyond the unit's fixed 10 V limit reads 0.0, because DVF has no
        // compliance argument of its own.
        if (start >= kUnitMaxVolts) {
            return 0.0;
        }
        const double pulse = std::max(delay_ms, 0) / heated.thermalTauMs;
        // The temperature rise is thermal resistance × power × (1 − e^(−t/τ)). expm1 keeps short
        // pulses accurate. Example: a 10 ms pulse with τ = 10 ms reaches 1 − e^(−1) ≈ 0.63 of the
        // steady rise.
        const double rise = heated.thermalKPerW * start * amps * -std::expm1(-pulse);
        return Noisy(s, heated.vfTempCoeffVPerK * rise, kVoltsNoise);
    });
}

double SimulatedSmu::SmuMeasureIV(int mixed, int gain, double volts, double milliamps, int delay_ms,
                                  int mode) {
    WaitMillis(delay_ms);
    return fixture_->WithState([&](State& s) {
        const SimLed& led = *s.led;
        const SourceSetting main{true, volts, milliamps};
        std::array<double, 3> amps{};
        // In mixed mode chip 0 follows the given source and chips 1 and 2 follow the mix drive set
        // by SmuSetMixDrive, bypassing the relays. Otherwise the chip currents come from the relay
        // path.
        if (mixed != 0) {
            amps[0] = DirectChipAmps(led.chips[0], main);
            for (int k = 1; k < led.chipCount; ++k) {
                amps[k] = DirectChipAmps(led.chips[k], s.unit.mixDrive[k - 1]);
            }
        } else {
            AddPathChipAmps(led, PathOf(s), main, amps);
        }
        double mcd = 0.0;
        for (int k = 0; k < led.chipCount; ++k) {
            mcd += IntensityMcd(led.chips[k], amps[k]);
        }
        const double signal = mcd * kIvGain[std::clamp(gain, 0, 3)];
        const double reading =
            std::min(Noisy(s, signal, kIvNoiseShare * signal + kIvNoiseCounts), kIvFullScale);
        if (mode != 0) {
            return reading;
        }
        if (reading >= kIvSaturation) {
            return 0.0;
        }
        // The headroom is 31000 / reading; for example, 3100 counts give 10. Readings at or below
        // 31000/99999 (about 0.31) return the cap 99999 so the result stays bounded.
        return reading > kIvSaturation / kIvNoHeadroomLimit ? kIvSaturation / reading
                                                            : kIvNoHeadroomLimit;
    });
}

void SimulatedSmu::SmuSourceAux(double volts, double milliamps, int channel) {
    if (channel != 2 && channel != 3) {
        return;
    }
    fixture_->WithState([&](State& s) {
        // The aux output counts as on when either setting is non-zero; channels other than 2 and 3
        // are ignored.
        const bool on = volts != 0.0 || milliamps != 0.0;
        s.unit.aux[channel - 2] = {on, volts, milliamps};
    });
}

double SimulatedSmu::SmuSelfCheck() {
    return fixture_->SelfCheckCode();
}

double SimulatedSmu::SmuHoldMeasureIF(int delay_ms) {
    // Re-measures with the main source currently stored; with the source off the reading is 0.0
    // and no delay passes.
    const SourceSetting source = MainSource();
    return source.on ? ForwardCurrent(source.volts, source.milliamps, delay_ms) : 0.0;
}

double SimulatedSmu::SmuHoldMeasureIR(int delay_ms) {
    const SourceSetting source = MainSource();
    return source.on ? ReverseCurrent(source.volts, source.milliamps, delay_ms) : 0.0;
}

double SimulatedSmu::SmuHoldMeasureVF(int delay_ms) {
    const SourceSetting source = MainSource();
    return source.on ? ForwardVoltage(source.volts, source.milliamps, delay_ms) : 0.0;
}

double SimulatedSmu::SmuHoldMeasureVR(int delay_ms) {
    const SourceSetting source = MainSource();
    return source.on ? ReverseVoltage(source.volts, source.milliamps, delay_ms) : 0.0;
}

void SimulatedSmu::SmuSetMixDrive(double volts2, double volts3, double milliamps2,
                                  double milliamps3) {
    fixture_->WithState([&](State& s) {
        s.unit.mixDrive = {SourceSetting{true, volts2, milliamps2},
                           SourceSetting{true, volts3, milliamps3}};
    });
}

// The unit's own calibration table: VF points every volt up to 10 V, VR points every 5 V up to
// 50 V, each with an offset of a few millivolts.
double SimulatedSmu::SmuCalOffset(int vf, int point) {
    if (point < 0 || point > 10) {
        return 0.0;
    }
    const double step = vf == 1 ? 0.001 : 0.005;
    // (point·7) mod 5 − 2 gives offsets of −2..2 steps. Example: VF point 3 gives 21 mod 5 − 2 =
    // −1, so −0.001 V; VR steps are 5 mV.
    return step * ((point * 7) % 5 - 2);
}

double SimulatedSmu::SmuCalPoint(int vf, int point) {
    if (point < 0 || point > 10) {
        return 0.0;
    }
    // VF points are at 0..10 V in 1 V steps, VR points at 0..50 V in 5 V steps; points outside
    // 0..10 read 0.0.
    return vf == 1 ? point * 1.0 : point * 5.0;
}

}  // namespace led
