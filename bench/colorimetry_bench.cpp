// The full evaluation of one 2048-pixel spectrum (everything `ledstation analyze` prints), as the
// spectrometer runs it after each acquisition.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "instruments/spectrum_evaluator.h"

namespace {

// A phosphor-white LED seen through a calibrated spectrometer of the usual pixel layout; more
// phosphor makes it warmer (below 5000 K the colour rendering compares it with a Planckian
// radiator, above with daylight).
struct WhiteLed {
    std::vector<double> wavelengths;
    std::vector<double> compensation;
    std::vector<float> counts;

    explicit WhiteLed(double phosphor_share) {
        for (int p = 0; p < led::kMaxPixels; ++p) {
            const double nm = 340.0 + 0.3542 * p - 0.000008 * p * p;
            const double blue = (nm - 452.0) / 10.0;
            const double phosphor = (nm - 575.0) / 55.0;
            const double response = 0.2 + std::exp(-std::pow((nm - 620.0) / 260.0, 2));
            const double irradiance = std::exp(-0.5 * blue * blue) +
                                      phosphor_share * std::exp(-0.5 * phosphor * phosphor);
            wavelengths.push_back(nm);
            compensation.push_back(400.0 * response);
            counts.push_back(static_cast<float>(30000.0 * irradiance / response + 3.0 * (p % 7)));
        }
    }
};

void BM_EvaluateWhiteLedSpectrum(benchmark::State& state) {
    const WhiteLed led(state.range(0) / 100.0);
    led::SpectrumEvaluator evaluator;
    evaluator.Configure(led.wavelengths, led.compensation);
    led::EmissionResult result;
    for (auto _ : state) {
        evaluator.SetCounts(led.counts);
        evaluator.Evaluate(result);
        benchmark::DoNotOptimize(result.values.data());
        benchmark::DoNotOptimize(evaluator.RadiometricValue(0, 10.0));
        benchmark::DoNotOptimize(
            evaluator.DominantWavelength(result.values[0], result.values[1], 1));
    }
    state.counters["CCT"] = result.values[led::EmissionResult::kCct];
    state.counters["Ra"] = result.values[led::EmissionResult::kCri];
}
BENCHMARK(BM_EvaluateWhiteLedSpectrum)->Arg(60)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
