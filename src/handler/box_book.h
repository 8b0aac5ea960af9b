#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "handler/bin_map_file.h"
#include "handler/carrier_geometry.h"
#include "handler/drop_entry.h"
#include "handler/frames.h"

namespace led {

class Notifier;
class SmuLibrary;

inline constexpr int kBoxSlots = 500;  // boxes 0..79 are the handler's, the rest stay unused
inline constexpr int kStartFullCount = 1000;

struct BoxSlot {
    int bin = kNoBin;
    int count = 0;  // LEDs in the box plus those on the carrier on their way to it
};

struct ClosedBox {
    int box = 0;
    int bin = kNoBin;
    int quantity = 0;  // the LEDs physically in the box when it was closed
    friend bool operator==(const ClosedBox&, const ClosedBox&) = default;
};

// What one BoxFlagFrame did to the bookkeeping.
struct FlagOutcome {
    std::vector<int> confirmed;  // flagged in this frame and the one before
    std::string confirmedText;   // ",   box, count" per confirmed box, as displayed
    std::vector<ClosedBox> closed;
};

// A copy of the bookkeeping for the displays.
struct BoxBookView {
    int fullCount = kStartFullCount;
    std::array<BoxSlot, kHandlerBoxes> boxes{};
    std::vector<int> claws;
    std::vector<int> flagged;  // current flag list
    std::vector<int> confirmed;
    int queuedDrops = 0;
};

// The box-tracking bookkeeping: which bin each box collects and how many LEDs are bound for it,
// where every tested LED is on the carrier, the drops still to be confirmed, the full-box count
// and the handler's flag lists. The automatic worker and the poll thread both change it; every
// operation runs under one lock, so a box is never allocated and closed at the same moment.
class BoxBook {
  public:
    BoxBook(std::filesystem::path binMapPath, Notifier& notifier);

    // Start-up: the bins of the boxes from Bin.binmap. "料盒分级对应文件打开失败!" and false
    // when the file cannot be read; the boxes then keep their bins.
    bool LoadBinMap();

    // The box for the next LED of `bin`: the first box among the machine's boxes that collects
    // the bin, is not full and is not flagged; else the first empty unflagged box, which takes
    // the bin; else 80 (no box).
    int AllocateBox(int bin, int machineType);

    // Moves every LED one claw on (claw 2 is skipped). With a full drop queue the handler's
    // drop check (ControlPort bit 7) decides about the oldest LED: when it is raised, the LED is
    // taken off the carrier and its box count, and returned so that the cycle lowers its own
    // counters. The oldest entry leaves the queue either way.
    std::optional<DropEntry> AdvanceCarrier(SmuLibrary& ports);

    // After the box code went out: queues the LED, puts it on claw 0 and saves Bin.binmap.
    // A failed save shows "文件保存失败!" once per run; testing goes on.
    void RecordDrop(const DropEntry& drop);

    // The LEDs already in the box: its count less those still on their way to it.
    int PhysicalCount(int box) const;

    // Takes the handler's counts, full-box count and carrier, then adds back the LEDs still in
    // transit. Accepted when no box then holds more than the full-box count; an accepted report
    // also empties the drop queue. The values stay either way.
    bool ApplyCountReport(const BoxCountReport& report);

    // A BoxFlagFrame's flagged boxes: confirms those flagged in two successive frames and closes
    // each confirmed box holding at least `threshold` LEDs (its count becomes 0). Without a
    // threshold the full-box count is used.
    FlagOutcome ApplyFlagReport(const std::vector<int>& flagged,
                                std::optional<int> threshold = std::nullopt);

    // Start-up: no LED on any claw.
    void EmptyCarrier();
    void ClearFlagLists();
    // Every box collects nothing and holds nothing; the file follows with the next drop.
    void ClearBoxes();
    // A new run: a failing Bin.binmap save is reported again.
    void BeginRun();

    BoxBookView View() const;

  private:
    int PhysicalCountLocked(int box) const;
    bool IsFlaggedLocked(int box) const;
    BoxBins BinsLocked() const;

    const std::filesystem::path binMapPath_;
    Notifier& notifier_;
    mutable std::mutex mutex_;
    std::array<BoxSlot, kBoxSlots> boxes_{};
    int fullCount_ = kStartFullCount;
    std::vector<int> claws_;
    std::deque<DropEntry> dropQueue_;
    std::vector<int> flagged_;
    std::vector<int> previousFlagged_;
    std::vector<int> confirmed_;
    std::mutex saveMutex_;
    std::optional<BoxBins> savedBins_;  // what the file holds since the last save
    std::atomic<bool> saveFailureShown_{false};
};

}  // namespace led
