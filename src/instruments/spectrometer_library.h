#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace led {

inline constexpr int kMaxPixels = 2048;
inline constexpr float kSaturationCounts = 60000.0f;  // a raw count above it is saturation

// One acquisition: the pixel wavelengths, the spectrum (averaged, smoothed counts with the
// chip's stored dark taken off) and the raw detector counts (averaged, dark included).
struct EmissionSpectrum {
    int32_t pixelCount = 0;
    std::array<float, kMaxPixels> wavelength{};
    std::array<float, kMaxPixels> spectrum{};
    std::array<float, kMaxPixels> raw{};
};

// The evaluation block of an acquisition. The station reads the floats named below.
struct EmissionResult {
    static constexpr int kX = 0, kY = 1, kCct = 4, kDeltaWl = 6, kPurity = 7, kPeakWl = 8,
                         kCri = 11;
    std::array<float, 10037> values{};
};

// What the spectrometer needs from the station's files before it is opened: the pixel
// wavelengths (SpectrumSet.sys), the lamp compensation per pixel (Calibration.Spm) and the
// chips' dark spectra (CalDark.Dat; empty when there is none).
struct SpectrometerSetup {
    std::vector<double> wavelengths;
    std::vector<double> compensation;
    std::array<std::vector<double>, 3> darks;
};

enum class RadiometricQuantity { IE = 0, LV = 1, LE = 2 };

// The spectrometer: acquisition and the evaluation of the current spectrum (the most recent
// acquisition, or the arrays last handed over by LoadSpectrum). Chip channels 0, 1, 2; times in
// ms. Implementations are safe to call from the GUI thread and the test worker at once.
class SpectrometerLibrary {
public:
    virtual ~SpectrometerLibrary() = default;

    virtual void Configure(const SpectrometerSetup& setup) = 0;

    virtual int Emission_Init() = 0;  // 0 when ready
    virtual void Emission_DarkStorage_3LED(int chip, float time_ms, int averages, int boxcar,
                                           EmissionSpectrum& out) = 0;
    // -1 on failure.
    virtual int Emission_GetData_3LED(int chip, float time_ms, int averages, int boxcar,
                                      EmissionResult& result, EmissionSpectrum& spectrum) = 0;

    // spectrum and dark: one value per pixel (at most kMaxPixels).
    virtual void LoadSpectrum(std::span<const double> spectrum, std::span<const double> dark) = 0;
    virtual void UpdateColour() = 0;
    virtual double GetChromaticityX() = 0;
    virtual double GetChromaticityY() = 0;
    // quantity 0 IE, 1 LV, 2 LE; time: the integration time of the acquisition in ms.
    virtual double GetRadiometricValue(int quantity, double time_ms) = 0;
    virtual double GetPeakValue(int which) = 0;  // the spectrum's peak in counts
    virtual double GetSeparationWavelength(int a, int b) = 0;  // nm
    virtual double DominantWavelength1nm(double x, double y) = 0;
    virtual double DominantWavelength5nm(double x, double y) = 0;
};

}  // namespace led
