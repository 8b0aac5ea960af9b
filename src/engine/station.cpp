/*
 * Owns the station's instruments, handler link, box book, settings, recipe and test cycle for the
 * program's life, and builds them in dependency order.
 */
#include "engine/station.h"

#include <algorithm>
#include <utility>

namespace led {

// Members are built in declaration order, not list order. options_ is built before handlerSerial_
// reads handlerPort, and boxes_ before handler_ takes it. The recipe and settings exist before
// cycle keeps references to them.
Station::Station(std::filesystem::path folder, Instruments instruments, Notifier& notifier,
                 StationOptions options)
    : folder_(std::move(folder)),
      instruments_(std::move(instruments)),
      notifier_(notifier),
      options_(std::move(options)),
      handlerSerial_(options_.handlerPort),
      boxes_(SystemFile("Bin.binmap"), notifier_),
      handler_(*instruments_.smu, handlerSerial_, boxes_, *instruments_.clock, handlerPauses_,
               notifier_),
      cycle(*instruments_.smu, *instruments_.spectrometer, *instruments_.clock, recipe, settings) {}

std::filesystem::path Station::SystemFile(std::string_view name) const {
    return folder_ / "System" / name;
}

SpectrometerSetup Station::MakeSpectrometerSetup() const {
    SpectrometerSetup setup;
    // A negative pixel count gives no wavelengths, and a count above kMaxPixels is cut down to
    // kMaxPixels.
    const int pixels = std::clamp(spectrometerSettings.Pixels, 0, kMaxPixels);
    setup.wavelengths.reserve(static_cast<size_t>(pixels));
    for (int p = 0; p < pixels; ++p)
        setup.wavelengths.push_back(spectrometerSettings.PixelWavelength(p));
    setup.compensation = calibration.compensation;
    setup.darks = darks;
    return setup;
}

}  // namespace led
