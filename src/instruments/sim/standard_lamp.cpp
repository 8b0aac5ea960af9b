/*
 * Models the fixture's standard lamp and calibrates the spectrometer against it. The lamp's
 * irradiance is a Planck curve scaled to 1 at the reference wavelength. It is tabulated like a
 * certificate and then read back at each pixel wavelength. CalibrateWithStandardLamp takes a
 * lamp-lit and a lamp-off spectrum on chip channel 0 and turns them, with that irradiance, into a
 * per-pixel compensation. MeasureFixtureDarks stores the dark of each chip channel.
 */
#include "instruments/sim/standard_lamp.h"

#include <algorithm>

#include "instruments/colorimetry/planck.h"

namespace led {
namespace {

constexpr double kTableFirstNm = 350.0;
constexpr double kTableLastNm = 1050.0;
constexpr double kTableStepNm = 5.0;
constexpr double kLowestCalibratedNm = 370.0;
constexpr double kHighestCalibratedNm = 1000.0;

std::vector<double> SpectrumOf(const EmissionSpectrum& spectrum) {
    return {spectrum.spectrum.begin(), spectrum.spectrum.begin() + spectrum.pixelCount};
}

}  // namespace

double StandardLampIrradiance(double nm) {
    return PlanckSpectralExitance(nm, kStandardLampKelvin) /
           PlanckSpectralExitance(kStandardLampReferenceNm, kStandardLampKelvin);
}

std::vector<LampPoint> StandardLampTable() {
    std::vector<LampPoint> table;
    // The 1e-9 slack keeps 1050 nm in the table despite the rounding that builds up in nm, giving
    // 141 points from 350 to 1050 nm.
    for (double nm = kTableFirstNm; nm <= kTableLastNm + 1e-9; nm += kTableStepNm) {
        table.push_back({nm, StandardLampIrradiance(nm)});
    }
    return table;
}

std::vector<double> LampIrradianceAtPixels(std::span<const LampPoint> table,
                                           std::span<const double> wavelengths) {
    std::vector<double> irradiance(wavelengths.size(), 0.0);
    if (table.empty()) {
        return irradiance;
    }
    for (std::size_t p = 0; p < wavelengths.size(); ++p) {
        const double nm = wavelengths[p];
        // Pixels outside 370..1000 nm stay 0 even where the table has values.
        if (nm < kLowestCalibratedNm || nm > kHighestCalibratedNm) {
            continue;
        }
        if (nm < table.front().nm || nm > table.back().nm) {
            continue;
        }
        // lower_bound finds the first table point at or above the pixel; the range check above
        // means it never returns end.
        const auto above = std::lower_bound(table.begin(), table.end(), nm,
                                            [](const LampPoint& a, double b) { return a.nm < b; });
        // An exact hit, or a pixel on the first entry, takes the table value directly, so above -
        // 1 is never read before the table's start.
        if (above->nm == nm || above == table.begin()) {
            irradiance[p] = above->irradiance;
            continue;
        }
        const LampPoint& below = *(above - 1);
        // For example, a pixel at 562 nm between the 560 and 565 nm points gives fraction 0.4.
        const double fraction = (nm - below.nm) / (above->nm - below.nm);
        irradiance[p] = below.irradiance + fraction * (above->irradiance - below.irradiance);
    }
    return irradiance;
}

LampCalibration CalibrateWithStandardLamp(VirtualFixture& fixture,
                                          SpectrometerLibrary& spectrometer,
                                          std::span<const double> wavelengths, float time_ms,
                                          int averages, int boxcar) {
    LampCalibration calibration;
    // The result block alone holds 10037 floats, so both buffers live on the heap rather than the
    // stack.
    auto spectrum = std::make_unique<EmissionSpectrum>();
    auto result = std::make_unique<EmissionResult>();
    fixture.SetLampLit(true);
    spectrometer.Emission_GetData_3LED(0, time_ms, averages, boxcar, *result, *spectrum);
    calibration.reference = SpectrumOf(*spectrum);
    fixture.SetLampLit(false);
    spectrometer.Emission_GetData_3LED(0, time_ms, averages, boxcar, *result, *spectrum);
    calibration.dark = SpectrumOf(*spectrum);

    const std::vector<LampPoint> table = StandardLampTable();
    calibration.irradiance = LampIrradianceAtPixels(table, wavelengths);
    // Irradiance is trimmed to the acquired pixel count so every later column has the same length
    // n.
    const std::size_t n = std::min(calibration.irradiance.size(), calibration.reference.size());
    calibration.irradiance.resize(n);
    calibration.compensation.assign(n, 0.0);
    for (std::size_t p = 0; p < n; ++p) {
        const double net = calibration.reference[p] - calibration.dark[p];
        // A zero net signal or zero irradiance leaves the compensation at 0 instead of dividing by
        // zero.
        if (net != 0.0 && calibration.irradiance[p] != 0.0) {
            // For example, t = 100 ms, E = 1 and R - D = 40000 give C = 400 x 100 x 1 / 40000 = 1.
            calibration.compensation[p] = 400.0 * time_ms * calibration.irradiance[p] / net;
        }
    }
    return calibration;
}

std::array<std::vector<double>, 3> MeasureFixtureDarks(SpectrometerLibrary& spectrometer,
                                                       float time_ms, int averages) {
    std::array<std::vector<double>, 3> darks;
    auto spectrum = std::make_unique<EmissionSpectrum>();
    for (int chip = 0; chip < 3; ++chip) {
        spectrometer.Emission_DarkStorage_3LED(chip, time_ms, averages, 3, *spectrum);
        darks[chip] = SpectrumOf(*spectrum);
    }
    return darks;
}

}  // namespace led
