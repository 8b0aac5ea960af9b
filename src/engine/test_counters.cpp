/*
 * Keeps the tested, good and per-bin counts as relaxed atomics. Every counter is read and written
 * on its own, with no ordering between them.
 */
#include "engine/test_counters.h"

namespace led {
namespace {

// Only bins 0 to kMaxBins-1 have a slot.
bool IsCountedBin(int bin) {
    return bin >= 0 && bin < kMaxBins;
}

}  // namespace

void TestCounters::Clear() {
    tested_.store(0, std::memory_order_relaxed);
    good_.store(0, std::memory_order_relaxed);
    for (std::atomic<int>& count : perBin_)
        count.store(0, std::memory_order_relaxed);
}

// An out-of-range bin still adds to tested and, if good, to good; only its bin slot is skipped.
void TestCounters::Count(int bin, bool good) {
    if (IsCountedBin(bin))
        perBin_[static_cast<size_t>(bin)].fetch_add(1, std::memory_order_relaxed);
    if (good)
        good_.fetch_add(1, std::memory_order_relaxed);
    tested_.fetch_add(1, std::memory_order_relaxed);
}

void TestCounters::Uncount(int bin, bool good) {
    // Only the worker writes the counters: a plain read and store cannot lose a change.
    const auto lower = [](std::atomic<int>& counter) {
        const int value = counter.load(std::memory_order_relaxed);
        // A counter at 0 stays at 0, so taking back an LED counted before a clear cannot make it
        // negative.
        if (value > 0)
            counter.store(value - 1, std::memory_order_relaxed);
    };
    if (IsCountedBin(bin))
        lower(perBin_[static_cast<size_t>(bin)]);
    if (good)
        lower(good_);
    lower(tested_);
}

int TestCounters::InBin(int bin) const {
    return IsCountedBin(bin) ? perBin_[static_cast<size_t>(bin)].load(std::memory_order_relaxed)
                             : 0;
}

// Each counter is loaded separately. The set is consistent only when the thread that writes the
// counters takes it.
CounterSnapshot TestCounters::Snapshot() const {
    CounterSnapshot snapshot;
    snapshot.tested = Tested();
    snapshot.good = Good();
    for (size_t bin = 0; bin < perBin_.size(); ++bin)
        snapshot.perBin[bin] = perBin_[bin].load(std::memory_order_relaxed);
    return snapshot;
}

}  // namespace led
