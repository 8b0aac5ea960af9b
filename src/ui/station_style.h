#pragma once

class QApplication;

namespace led {

// The station's look for the whole program: the Fusion style in cool greys, the CJK font at a
// size that keeps the lists readable at 1280 x 768, and the panels' frames and buttons.
void ApplyStationStyle(QApplication& app);

}  // namespace led
