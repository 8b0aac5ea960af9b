#pragma once

namespace led {

// Thermal voltage kT/q at 25 degC.
inline constexpr double kThermalVolts = 0.025693;

// One LED chip as a diode: the forward curve I = Is (exp((V - I Rs) / (n Vt)) - 1), a shunt that
// carries the reverse leakage, and a reverse breakdown above breakdownVolts. SI units.
struct DiodeParams {
    double saturationAmps = 1e-20;
    double ideality = 2.0;
    double seriesOhms = 10.0;
    double shuntOhms = 1e9;
    double breakdownVolts = 25.0;
    double breakdownOhms = 200.0;
};

// The diode whose forward voltage at `amps` is `volts`, with the given ideality, series
// resistance, leakage current at 5 V reverse and breakdown.
DiodeParams DiodeFromOperatingPoint(double volts, double amps, double ideality, double seriesOhms,
                                    double leakageAmpsAt5V, double breakdownVolts,
                                    double breakdownOhms);

// Forward bias. ForwardVolts is exact; ForwardAmps inverts it (Lambert W) and adds the shunt.
double ForwardVolts(const DiodeParams& diode, double amps);
double ForwardAmps(const DiodeParams& diode, double volts);

// Reverse bias, as magnitudes: leakage through the shunt plus the breakdown current.
double ReverseAmps(const DiodeParams& diode, double volts);
double ReverseVolts(const DiodeParams& diode, double amps);

// W(exp(x)) for any real x: the principal Lambert W of e^x without overflow.
double LambertWOfExp(double x);

}  // namespace led
