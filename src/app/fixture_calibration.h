#pragma once

#include <filesystem>
#include <string>

#include "engine/recipe.h"
#include "setup/system_settings.h"

namespace led::app {

// Writes System/Calibration.Spm and System/CalDark.Dat below dir for the virtual fixture: its
// standard lamp measured through the pixel wavelengths of the spectrometer settings, and the
// chips' darks at the recipe's integration time. False with the reason in error.
bool WriteFixtureCalibration(const std::filesystem::path& dir,
                             const SpectrometerSettings& spectrometer, const Recipe& recipe,
                             std::string& error);

}  // namespace led::app
