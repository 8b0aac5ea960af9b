#include "engine/speed_meter.h"

namespace led {

void SpeedMeter::Start(int tested) {
    started_ = true;
    reference_ = tested;
}

std::optional<int> SpeedMeter::Tick(int tested) {
    if (!started_)
        return std::nullopt;
    if (tested < reference_) {
        // The data were cleared: the speed shown stays, and the next minute counts from here
        // (keeping the old reference would freeze the figure until the count caught up).
        reference_ = tested;
        return std::nullopt;
    }
    const long long perMinute = static_cast<long long>(tested) - reference_;
    reference_ = tested;
    return static_cast<int>(perMinute * 60 / 1000);
}

}  // namespace led
