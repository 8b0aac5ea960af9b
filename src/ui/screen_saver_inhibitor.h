#pragma once

#include <QString>
#include <optional>

namespace led {

// Keeps the desktop's screen saver off while the station runs: the operator watches the
// results without touching the mouse for hours. Asks the session's screen saver service; where
// there is none (no session bus, no such service) it silently does nothing.
class ScreenSaverInhibitor {
  public:
    explicit ScreenSaverInhibitor(const QString& reason);
    ~ScreenSaverInhibitor();  // Release()
    ScreenSaverInhibitor(const ScreenSaverInhibitor&) = delete;
    ScreenSaverInhibitor& operator=(const ScreenSaverInhibitor&) = delete;

    bool Active() const { return cookie_.has_value(); }
    // Lets the screen saver work again.
    void Release();

  private:
    std::optional<uint> cookie_;
};

}  // namespace led
