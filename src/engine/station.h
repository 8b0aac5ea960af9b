#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/clock.h"
#include "common/notifier.h"
#include "engine/chip_darks.h"
#include "engine/recipe.h"
#include "engine/test_cycle.h"
#include "engine/user_level.h"
#include "handler/box_book.h"
#include "handler/handler_link.h"
#include "handler/termios_serial_port.h"
#include "instruments/backend.h"
#include "setup/calibration_files.h"
#include "setup/system_settings.h"

namespace led {

// The handler's serial line when none is named: the machine's third serial port.
inline constexpr char kDefaultHandlerPort[] = "/dev/ttyS2";

// What is chosen for the station before it starts up, for the life of the program.
struct StationOptions {
    // BoxTrackingMode: the station allocates boxes to bins, follows every LED on the handler's
    // carrier, keeps Bin.binmap and talks to the handler over its serial line.
    bool boxTracking = false;
    std::string handlerPort = kDefaultHandlerPort;
};

// The station state, one object for the life of the program: created at start, handed by
// reference, filled by the start-up sequence. Dialogs copy from it and write back on confirm,
// never while a run is active. The instruments are fixed for the station's life; the test
// cycle refers to them, the recipe and the settings.
class Station {
    // Declared first: the test cycle and the handler link below refer to them.
    std::filesystem::path folder_;
    Instruments instruments_;
    Notifier& notifier_;
    StationOptions options_;
    SteadyClock handlerPauses_;  // the serial line is real even when the fixture's time is not
    TermiosSerialPort handlerSerial_;
    BoxBook boxes_;
    HandlerLink handler_;

  public:
    // instruments must hold a unit and a spectrometer.
    Station(std::filesystem::path folder, Instruments instruments, Notifier& notifier,
            StationOptions options = {});
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    // A file of the folder System below the station folder.
    std::filesystem::path SystemFile(std::string_view name) const;

    SmuLibrary& Smu() { return *instruments_.smu; }
    SpectrometerLibrary& Spectrometer() { return *instruments_.spectrometer; }
    Clock& StationClock() { return *instruments_.clock; }
    PartFeeder* Feeder() { return instruments_.feeder.get(); }
    const Instruments& Devices() const { return instruments_; }
    Notifier& Notify() { return notifier_; }

    bool BoxTracking() const { return options_.boxTracking; }
    const std::string& HandlerPort() const { return options_.handlerPort; }
    // The box bookkeeping, kept in System/Bin.binmap.
    BoxBook& Boxes() { return boxes_; }
    // The handshake on the handler's ports, and in box-tracking mode its serial line; the
    // serial line is opened after start-up (OpenHandlerPort).
    HandlerLink& Handler() { return handler_; }

    // What the spectrometer is configured with: the pixel wavelengths, the lamp compensation
    // and the chips' darks.
    SpectrometerSetup MakeSpectrometerSetup() const;

    SystemSettings settings;
    SpectrometerSettings spectrometerSettings;
    CalibrationData calibration;
    ChipDarks darks;
    Recipe recipe;
    std::filesystem::path recipePath;  // where saving the recipe writes it
    std::string recipeName;            // the file name shown to the operator
    UserLevel userLevel = UserLevel::Ordinary;

    TestCycle cycle;  // the counters and the LED index; declared after what it refers to
};

}  // namespace led
