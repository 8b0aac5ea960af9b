#pragma once

#include "handler/carrier_geometry.h"

namespace led {

// A tested LED whose drop the handler has not confirmed yet: what must be taken back when the
// handler calls the drop back.
struct DropEntry {
    int bin = 0;  // the judged bin, as the per-bin counter counted it
    int box = kNoBox;
    bool good = false;
    friend bool operator==(const DropEntry&, const DropEntry&) = default;
};

}  // namespace led
