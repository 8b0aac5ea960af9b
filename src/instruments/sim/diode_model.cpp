/*
 * Evaluates the diode equations of a simulated chip. DiodeFromOperatingPoint fits the saturation
 * current to one known forward point. The forward functions evaluate and invert the
 * series-resistance curve, and the reverse functions model a shunt plus a linear breakdown.
 */
#include "instruments/sim/diode_model.h"

#include <algorithm>
#include <cmath>

namespace led {

DiodeParams DiodeFromOperatingPoint(double volts, double amps, double ideality, double seriesOhms,
                                    double leakageAmpsAt5V, double breakdownVolts,
                                    double breakdownOhms) {
    DiodeParams diode;
    diode.ideality = ideality;
    diode.seriesOhms = seriesOhms;
    // Removing the series drop leaves the junction voltage; the 0.1 V floor keeps Is finite when
    // the series drop alone exceeds the given voltage.
    const double junction = std::max(volts - amps * seriesOhms, 0.1);
    diode.saturationAmps = amps / std::expm1(junction / (ideality * kThermalVolts));
    // The leakage floor keeps the shunt finite; for example, 1 nA at 5 V gives 5e9 ohms.
    diode.shuntOhms = 5.0 / std::max(leakageAmpsAt5V, 1e-15);
    diode.breakdownVolts = breakdownVolts;
    diode.breakdownOhms = breakdownOhms;
    return diode;
}

double ForwardVolts(const DiodeParams& diode, double amps) {
    if (amps <= 0.0) {
        return 0.0;
    }
    const double nvt = diode.ideality * kThermalVolts;
    // log1p keeps precision at currents far below Is, where log(1 + I/Is) would round.
    return nvt * std::log1p(amps / diode.saturationAmps) + amps * diode.seriesOhms;
}

double LambertWOfExp(double x) {
    if (x < -30.0)
        return std::exp(x);  // W(z) = z for tiny z
    // Solve w + ln(w) = x by Newton from a start that is close on both sides of x = 1.
    double w = x > 1.0 ? x - std::log(x) : std::exp(x) / (1.0 + std::exp(x) * 0.6);
    for (int i = 0; i < 50; ++i) {
        const double step = (w + std::log(w) - x) / (1.0 + 1.0 / w);
        // Each step is limited so that at least a thousandth of w remains, which keeps w positive
        // and log(w) defined.
        w = std::max(w - step, w * 1e-3);
        if (std::abs(step) <= 1e-14 * w) {
            break;
        }
    }
    return w;
}

double ForwardAmps(const DiodeParams& diode, double volts) {
    if (volts <= 0.0) {
        return 0.0;
    }
    const double nvt = diode.ideality * kThermalVolts;
    const double is = diode.saturationAmps;
    const double shunt = volts / diode.shuntOhms;
    const double ideal = is * std::expm1(volts / nvt);
    // Where the series drop is negligible the ideal curve is exact and avoids cancellation.
    if (diode.seriesOhms <= 0.0 || ideal * diode.seriesOhms < 1e-12 * nvt) {
        return ideal + shunt;
    }
    const double rs = diode.seriesOhms;
    // The implicit equation I = Is(exp((V - I Rs)/nVt) - 1) has the closed form nVt/Rs·W(e^x) - Is
    // with this x. Keeping x as a logarithm avoids overflowing e^x at high voltage.
    const double x = std::log(is * rs / nvt) + (volts + is * rs) / nvt;
    return nvt / rs * LambertWOfExp(x) - is + shunt;
}

double ReverseAmps(const DiodeParams& diode, double volts) {
    if (volts <= 0.0) {
        return 0.0;
    }
    const double breakdown = std::max(volts - diode.breakdownVolts, 0.0) / diode.breakdownOhms;
    return volts / diode.shuntOhms + breakdown;
}

double ReverseVolts(const DiodeParams& diode, double amps) {
    if (amps <= 0.0) {
        return 0.0;
    }
    const double leakageOnly = amps * diode.shuntOhms;
    // Below breakdown only the shunt conducts. Above it, the shunt and the breakdown resistor
    // share the current, which is ReverseAmps solved for the voltage.
    if (leakageOnly <= diode.breakdownVolts) {
        return leakageOnly;
    }
    return (amps + diode.breakdownVolts / diode.breakdownOhms) /
           (1.0 / diode.shuntOhms + 1.0 / diode.breakdownOhms);
}

}  // namespace led
