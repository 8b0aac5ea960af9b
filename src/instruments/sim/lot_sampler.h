#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "instruments/sim/lot_description.h"
#include "instruments/sim/random_draws.h"
#include "instruments/sim/sim_led.h"
#include "instruments/sim/white_mix.h"

namespace led {

// A lot with what is worked out once for all its LEDs (the phosphor mix of white chips).
class PreparedLot {
  public:
    explicit PreparedLot(LotDescription description);
    const LotDescription& description() const { return description_; }
    // The phosphor mix of a white chip; empty for a line chip.
    const std::optional<WhiteMixSolution>& whiteMix(int chip) const { return whiteMix_[chip]; }

  private:
    LotDescription description_;
    std::array<std::optional<WhiteMixSolution>, 3> whiteMix_;
};

// Draws the LEDs of a lot one after the other; the same seed gives the same LEDs.
class LotSampler {
  public:
    LotSampler(std::shared_ptr<const PreparedLot> lot, uint64_t seed);

    std::shared_ptr<const SimLed> Next();
    const PreparedLot& lot() const { return *lot_; }

  private:
    std::shared_ptr<const PreparedLot> lot_;
    LotRandom random_;
    uint64_t count_ = 0;

    void DrawChip(const ChipDesign& design, int index, SimLed& led);
    void DrawEmission(const ChipOptical& optical, int index, bool outOfColour, SimChip& chip);
};

}  // namespace led
