#pragma once

#include <span>
#include <vector>

#include "instruments/sim/virtual_fixture.h"
#include "instruments/spectrometer_library.h"

namespace led {

// The standard lamp of the virtual fixture: a Planckian radiator at 2856 K giving
// 1 uW/cm^2/nm at 560 nm at the spectrometer's input.
inline constexpr double kStandardLampKelvin = 2856.0;
inline constexpr double kStandardLampReferenceNm = 560.0;

// Its true spectral irradiance (uW/cm^2/nm).
double StandardLampIrradiance(double nm);

// Its certificate, as a lamp file holds it: every 5 nm from 350 to 1050 nm.
struct LampPoint {
    double nm = 0.0;
    double irradiance = 0.0;  // uW/cm^2/nm
};
std::vector<LampPoint> StandardLampTable();

// A lamp table read at the pixel wavelengths: 0 below 370 nm, above 1000 nm and outside the
// table; a table value where a pixel lies on a table wavelength; otherwise linear.
std::vector<double> LampIrradianceAtPixels(std::span<const LampPoint> table,
                                           std::span<const double> wavelengths);

// The four columns of a calibration, per pixel.
struct LampCalibration {
    std::vector<double> reference;     // R: spectrum with the lamp lit
    std::vector<double> dark;          // D: the same with the lamp off
    std::vector<double> irradiance;    // E: the certificate at the pixel
    std::vector<double> compensation;  // C = 400 x t x E / (R - D); 0 where R = D or E = 0
};

// Calibrates the virtual fixture's spectrometer against its standard lamp, as an engineer does
// with the lamp in front of the optics: spectrum of chip channel 0 with the lamp lit, then off.
// Call it with the unit's outputs off; wavelengths: those the spectrometer is configured with.
// The lamp is left off.
LampCalibration CalibrateWithStandardLamp(VirtualFixture& fixture,
                                          SpectrometerLibrary& spectrometer,
                                          std::span<const double> wavelengths, float time_ms,
                                          int averages, int boxcar);

// The dark spectra of the three chip channels (what CalDark.Dat holds for this fixture), stored
// as the station stores them (boxcar 3). Call it with every output and the lamp off.
std::array<std::vector<double>, 3> MeasureFixtureDarks(SpectrometerLibrary& spectrometer,
                                                       float time_ms, int averages);

}  // namespace led
