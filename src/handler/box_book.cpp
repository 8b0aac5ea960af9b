/*
 * Books the handler's boxes and carrier under one mutex. AllocateBox picks a box per judged LED,
 * RecordDrop queues it on claw 0 and saves the bins, and AdvanceCarrier moves the carrier each
 * cycle and may undo the oldest drop. The handler's count and flag reports overwrite counts or
 * close boxes. Booked counts include LEDs still on the carrier, so closing uses the physical
 * count.
 */
#include "handler/box_book.h"

#include <algorithm>

#include "common/notifier.h"
#include "common/printf.h"
#include "handler/port_codes.h"
#include "instruments/smu_library.h"

namespace led {
BoxBook::BoxBook(std::filesystem::path binMapPath, Notifier& notifier)
    : binMapPath_(std::move(binMapPath)), notifier_(notifier), claws_(kCarrierClaws, kNoBox) {}

bool BoxBook::LoadBinMap() {
    // Starting from the current bins lets a box whose line is bad keep its bin, and the file is
    // read without holding the lock.
    BoxBins bins;
    {
        std::lock_guard lock(mutex_);
        bins = BinsLocked();
    }
    if (!ReadBinMapFile(binMapPath_, bins)) {
        notifier_.Inform("料盒分级对应文件打开失败!");
        return false;
    }
    std::lock_guard lock(mutex_);
    for (int box = 0; box < kHandlerBoxes; ++box)
        boxes_[box].bin = bins[box];
    return true;
}

int BoxBook::AllocateBox(int bin, int machineType) {
    std::lock_guard lock(mutex_);
    // Only the handler's boxes can be sent: box 80 and above would read as "no box" or worse.
    const int boxes = std::clamp(machineType, 0, kHandlerBoxes);
    for (int box = 0; box < boxes; ++box) {
        BoxSlot& slot = boxes_[box];
        // count > 0 leaves empty boxes to the second pass, so a bin fills a box it already started
        // before opening a new one.
        if (slot.bin == bin && slot.count > 0 && slot.count < fullCount_ && !IsFlaggedLocked(box)) {
            ++slot.count;
            return box;
        }
    }
    for (int box = 0; box < boxes; ++box) {
        BoxSlot& slot = boxes_[box];
        if (slot.count == 0 && !IsFlaggedLocked(box)) {
            slot.bin = bin;
            slot.count = 1;
            return box;
        }
    }
    return kNoBox;
}

std::optional<DropEntry> BoxBook::AdvanceCarrier(SmuLibrary& ports) {
    std::lock_guard lock(mutex_);
    // Every entry moves up one claw and the last falls off; the LED that just reached claw 2 is
    // then moved on to claw 3, so claw 2 stays empty.
    claws_.pop_back();
    claws_.insert(claws_.begin(), kNoBox);
    claws_[3] = claws_[2];
    claws_[2] = kNoBox;
    if (static_cast<int>(dropQueue_.size()) != kDropQueueDepth)
        return std::nullopt;

    std::optional<DropEntry> undone;
    // A called-back drop leaves claw 9 empty and lowers its box's count, never below 0; a kNoBox
    // entry touches no count.
    if (ports.SmuReadPort(kControlPort) & kDropCheckBit) {
        undone = dropQueue_.front();
        if (IsHandlerBox(undone->box)) {
            int& count = boxes_[undone->box].count;
            count = std::max(0, count - 1);
        }
        claws_[kDropCheckClaw] = kNoBox;
    }
    dropQueue_.pop_front();
    return undone;
}

void BoxBook::RecordDrop(const DropEntry& drop) {
    BoxBins bins;
    {
        std::lock_guard lock(mutex_);
        dropQueue_.push_back(drop);
        claws_[0] = IsHandlerBox(drop.box) ? drop.box : kNoBox;
        bins = BinsLocked();
    }
    std::lock_guard lock(saveMutex_);
    // The same content is not flushed to disk again for every LED, but a file that has gone
    // missing is still reported.
    std::error_code error;
    // exists fills error instead of throwing and then yields false, so the file is rewritten.
    const bool unchanged = savedBins_ == bins && std::filesystem::exists(binMapPath_, error);
    if (unchanged || SaveBinMapFile(binMapPath_, bins)) {
        savedBins_ = bins;
        saveFailureShown_ = false;
    } else if (!saveFailureShown_.exchange(true)) {
        notifier_.Inform("文件保存失败!");
    }
}

int BoxBook::PhysicalCount(int box) const {
    std::lock_guard lock(mutex_);
    return PhysicalCountLocked(box);
}

bool BoxBook::ApplyCountReport(const BoxCountReport& report) {
    std::lock_guard lock(mutex_);
    claws_.assign(report.claws.begin(), report.claws.end());
    for (int box = 0; box < kHandlerBoxes; ++box)
        boxes_[box].count = report.counts[box];
    fullCount_ = report.fullCount;
    // The handler's counts exclude LEDs on the carrier, so each LED before its box's drop position
    // is added back: on claw 20, one bound for box 5 (position 15) adds nothing, one for box 30
    // (position 40) adds 1.
    for (int claw = 0; claw < kCarrierClaws; ++claw) {
        if (InTransit(claw, claws_[claw]))
            ++boxes_[claws_[claw]].count;
    }
    const bool accepted =
        std::none_of(boxes_.begin(), boxes_.begin() + kHandlerBoxes,
                     [&](const BoxSlot& slot) { return slot.count > fullCount_; });
    // Only an accepted report clears dropQueue_; after a rejected one, queued drops can still be
    // undone.
    if (accepted)
        dropQueue_.clear();
    return accepted;
}

FlagOutcome BoxBook::ApplyFlagReport(const std::vector<int>& flagged,
                                     std::optional<int> threshold) {
    std::lock_guard lock(mutex_);
    FlagOutcome outcome;
    flagged_.clear();
    for (const int box : flagged) {
        if (IsHandlerBox(box))
            flagged_.push_back(box);
    }
    confirmed_.clear();
    // A box is confirmed when it is in both the previous and the current list: previous {3, 7} and
    // current {7, 9} confirm only 7.
    for (const int box : previousFlagged_) {
        if (IsFlaggedLocked(box))
            confirmed_.push_back(box);
    }
    previousFlagged_ = flagged_;
    outcome.confirmed = confirmed_;

    const int closeAt = threshold.value_or(fullCount_);
    for (const int box : confirmed_) {
        BoxSlot& slot = boxes_[box];
        outcome.confirmedText += Printf(",   %d, %d", box, slot.count);
        const int physical = PhysicalCountLocked(box);
        if (physical >= closeAt) {
            outcome.closed.push_back({box, slot.bin, physical});
            // A zero count hands the box to AllocateBox's second pass; its bin stays until another
            // bin takes it.
            slot.count = 0;
        }
    }
    return outcome;
}

void BoxBook::EmptyCarrier() {
    std::lock_guard lock(mutex_);
    claws_.assign(kCarrierClaws, kNoBox);
}

void BoxBook::ClearFlagLists() {
    std::lock_guard lock(mutex_);
    flagged_.clear();
    previousFlagged_.clear();
    confirmed_.clear();
}

void BoxBook::ClearBoxes() {
    std::lock_guard lock(mutex_);
    boxes_.fill(BoxSlot{});
}

void BoxBook::BeginRun() {
    saveFailureShown_ = false;
}

BoxBookView BoxBook::View() const {
    std::lock_guard lock(mutex_);
    BoxBookView view;
    view.fullCount = fullCount_;
    std::copy(boxes_.begin(), boxes_.begin() + kHandlerBoxes, view.boxes.begin());
    view.claws = claws_;
    view.flagged = flagged_;
    view.confirmed = confirmed_;
    view.queuedDrops = static_cast<int>(dropQueue_.size());
    return view;
}

int BoxBook::PhysicalCountLocked(int box) const {
    if (box < 0 || box >= kBoxSlots)
        return 0;
    int inTransit = 0;
    for (int claw = 0; claw < static_cast<int>(claws_.size()); ++claw) {
        // Box 45 fills at claw 99 (144 - 45), so LEDs bound for it on claws 0..98 are not yet in
        // it and are subtracted.
        if (claws_[claw] == box && InTransit(claw, box))
            ++inTransit;
    }
    return boxes_[box].count - inTransit;
}

bool BoxBook::IsFlaggedLocked(int box) const {
    return std::find(flagged_.begin(), flagged_.end(), box) != flagged_.end();
}

BoxBins BoxBook::BinsLocked() const {
    BoxBins bins;
    for (int box = 0; box < kHandlerBoxes; ++box)
        bins[box] = boxes_[box].bin;
    return bins;
}

}  // namespace led
