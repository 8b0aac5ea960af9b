/*
 * Keeps result rows as texts. RowText packs a row's cells into one string with an end offset per
 * cell, and ResultRing reuses a fixed number of such rows in a ring, overwriting the oldest once
 * it is full.
 */
#include "engine/result_rows.h"

#include <algorithm>
#include <charconv>

namespace led {

void RowText::Clear() {
    text_.clear();
    ends_.clear();
}

void RowText::Add(std::string_view cell) {
    text_.append(cell);
    // Each end is the buffer size after the cell: the cells "12" and "ab" give the text "12ab" and
    // the ends {2, 4}.
    ends_.push_back(static_cast<uint32_t>(text_.size()));
}

void RowText::AddFixed(double value, int decimals) {
    // Several times faster than snprintf and exactly its text; the buffer holds any double with
    // up to 60 decimals (a result that would not fit is left empty, never overrun).
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                      std::chars_format::fixed, std::clamp(decimals, 0, 60));
    // A failed conversion still adds a cell, an empty one, so the cell count stays in step with
    // the columns.
    Add(result.ec == std::errc()
            ? std::string_view(buffer, static_cast<size_t>(result.ptr - buffer))
            : std::string_view());
}

void RowText::AddInt(int value) {
    // Sixteen bytes hold any 32-bit int, whose longest text "-2147483648" is eleven characters.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    Add(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

std::string_view RowText::Cell(int index) const {
    if (index < 0 || index >= CellCount())
        return {};
    // A cell starts where the previous one ended, so with ends {2, 4} cell 1 is text_[2, 4).
    const uint32_t begin = index == 0 ? 0 : ends_[static_cast<size_t>(index - 1)];
    const uint32_t end = ends_[static_cast<size_t>(index)];
    return std::string_view(text_).substr(begin, end - begin);
}

ResultRing::ResultRing(int capacity) : capacity_(std::max(capacity, 1)) {}

void ResultRing::Clear() {
    head_ = 0;
    count_ = 0;
}

RowText& ResultRing::Push() {
    int slot = 0;
    if (count_ < capacity_) {
        slot = (head_ + count_) % capacity_;
        ++count_;
    } else {
        slot = head_;
        head_ = (head_ + 1) % capacity_;
    }
    // Slots are created only as the ring first reaches them, so a short run never allocates the
    // whole capacity.
    if (slot >= static_cast<int>(slots_.size()))
        slots_.resize(static_cast<size_t>(slot) + 1);
    RowText& row = slots_[static_cast<size_t>(slot)];
    row.Clear();
    return row;
}

const RowText& ResultRing::Row(int index) const {
    static const RowText kEmpty;
    if (index < 0 || index >= count_)
        return kEmpty;
    return slots_[static_cast<size_t>((head_ + index) % capacity_)];
}

}  // namespace led
