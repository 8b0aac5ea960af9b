/*
 * Writes the calibration and dark files for the virtual fixture. Instruments made with default
 * options give a fixture and a spectrometer; the spectrometer is set to the pixel wavelengths of
 * the spectrometer settings, the standard lamp is measured through it, and the darks are taken at
 * the first chip's integration time. Both files are then saved atomically below dir/System,
 * calibration first, stopping at the first failure with the path and the system's message in
 * error.
 */
#include "app/fixture_calibration.h"

#include <algorithm>
#include <cstring>

#include "common/atomic_save.h"
#include "instruments/backend.h"
#include "instruments/sim/standard_lamp.h"
#include "instruments/sim/virtual_fixture.h"
#include "setup/calibration_files.h"

namespace led::app {
namespace {

// The lamp is bright: a short time and many averages keep it clear of saturation and noise.
constexpr float kLampTimeMs = 50.0f;
// Twenty lamp spectra are averaged, smoothed by a boxcar of three pixels.
constexpr int kLampAverages = 20;
constexpr int kLampBoxcar = 3;
// The darks are the average of sixteen spectra.
constexpr int kDarkAverages = 16;

}  // namespace

bool WriteFixtureCalibration(const std::filesystem::path& dir,
                             const SpectrometerSettings& spectrometer, const Recipe& recipe,
                             std::string& error) {
    // Default backend options; a failure to make the instruments is handed on with its message.
    Instruments instruments = MakeInstruments({});
    if (!instruments) {
        error = instruments.error;
        return false;
    }
    SpectrometerSetup setup;
    // The pixel count is clamped to 0..kMaxPixels, so a negative count gives no wavelengths and a
    // larger one stops at the spectrometer's limit.
    for (int p = 0; p < std::clamp(spectrometer.Pixels, 0, kMaxPixels); ++p)
        setup.wavelengths.push_back(spectrometer.PixelWavelength(p));
    instruments.spectrometer->Configure(setup);

    // The lamp's reference, dark, irradiance and compensation go into the calibration file
    // unchanged.
    const LampCalibration lamp =
        CalibrateWithStandardLamp(*instruments.fixture, *instruments.spectrometer,
                                  setup.wavelengths, kLampTimeMs, kLampAverages, kLampBoxcar);
    const CalibrationData calibration{.reference = lamp.reference,
                                      .dark = lamp.dark,
                                      .irradiance = lamp.irradiance,
                                      .compensation = lamp.compensation};
    // The default recipe's chips share one integration time.
    const ChipDarks darks =
        MeasureFixtureDarks(*instruments.spectrometer,
                            static_cast<float>(recipe.chips[0].IntegrationTime), kDarkAverages);

    const std::filesystem::path system = dir / "System";
    // Calibration.Spm is saved before CalDark.Dat; if the first save fails, the second is not
    // tried.
    for (const auto& [path, bytes] :
         {std::pair{system / "Calibration.Spm", WriteCalibrationFile(calibration)},
          std::pair{system / "CalDark.Dat", WriteDarkFile(darks)}}) {
        // AtomicSave returns 0 on success and otherwise an error number, which strerror turns into
        // the message.
        if (const int failure = AtomicSave(path, bytes); failure != 0) {
            error = path.string() + ": " + std::strerror(failure);
            return false;
        }
    }
    return true;
}

}  // namespace led::app
