/*
 * Adds every LED report to the book and, once started, refreshes the speed on whole ticks of the
 * station clock.
 */
#include "app/run_listener.h"

namespace led::app {

void RunListener::StartSpeed(int tested) {
    meter_.Start(tested);
    nextTickMicros_ = clock_.NowMicros() + SpeedMeter::kTickMicros;
}

void RunListener::OnLedTested(std::shared_ptr<const LedReport> report) {
    book_.Add(*report);
    if (!meter_.Started() || clock_.NowMicros() < nextTickMicros_)
        return;
    // Skips missed ticks. With ticks T apart, a next tick at T and a report at 3.5T moves it to 4T
    // and asks the meter only once.
    while (nextTickMicros_ <= clock_.NowMicros())
        nextTickMicros_ += SpeedMeter::kTickMicros;
    if (const std::optional<int> speed = meter_.Tick(report->counters.tested))
        speed_.store(*speed, std::memory_order_relaxed);
}

}  // namespace led::app
