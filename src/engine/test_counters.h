#pragma once

#include <array>
#include <atomic>

#include "grading/bin_table.h"

namespace led {

// The counters after one LED, as the displays show them: a consistent copy taken by the worker,
// so that a panel never mixes the totals of two different LEDs.
struct CounterSnapshot {
    int tested = 0;  // LEDs tested since the last clear, the reported one included
    int good = 0;    // of those, the LEDs that passed every item
    std::array<int, kMaxBins> perBin{};  // LEDs per judged bin 0..499

    int Failed() const { return tested - good; }
    // good x 100 / tested; 0 while nothing is tested.
    double YieldPercent() const {
        return tested == 0 ? 0.0 : static_cast<double>(good) * 100.0 / tested;
    }
};

// The live counters of the test data. Only the worker that runs the cycle writes them (and the
// clearing, while no run is active); any thread may read a single counter at any time, which is
// why each is atomic. A consistent set of counters is what Snapshot() gives the worker.
class TestCounters {
  public:
    void Clear();
    // One more LED tested; a good one also counts as good. A bin outside 0..499 is counted in
    // no bin (there is no such slot).
    void Count(int bin, bool good);
    // Takes back an LED counted before (its drop was undone). No counter goes below 0: the LED
    // may have been counted before the last clearing.
    void Uncount(int bin, bool good);

    int Tested() const { return tested_.load(std::memory_order_relaxed); }
    int Good() const { return good_.load(std::memory_order_relaxed); }
    int InBin(int bin) const;

    CounterSnapshot Snapshot() const;

  private:
    std::atomic<int> tested_{0};
    std::atomic<int> good_{0};
    std::array<std::atomic<int>, kMaxBins> perBin_{};
};

}  // namespace led
