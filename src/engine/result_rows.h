#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace led {

// The cell texts of one result row, kept in one buffer: a row slot allocates the first time it
// is used and reuses its memory after that.
class RowText {
  public:
    void Clear();
    void Add(std::string_view cell);
    // The value in fixed point with the given decimals, as "%0.<decimals>f" prints it.
    void AddFixed(double value, int decimals);
    void AddInt(int value);

    int CellCount() const { return static_cast<int>(ends_.size()); }
    // Empty for a cell out of range.
    std::string_view Cell(int index) const;

  private:
    std::string text_;
    std::vector<uint32_t> ends_;  // end of each cell in text_
};

// The newest `capacity` rows; adding one more drops the oldest. Slots are reused in a ring, so
// the memory stays flat however many rows pass through.
class ResultRing {
  public:
    explicit ResultRing(int capacity);

    // Empties the ring and keeps the slots' memory.
    void Clear();
    // The slot of a new newest row, already cleared; the oldest row goes when the ring is full.
    RowText& Push();

    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    // Row 0 is the oldest kept; out of range gives an empty row.
    const RowText& Row(int index) const;

  private:
    int capacity_;
    int head_ = 0;  // slot of the oldest row
    int count_ = 0;
    std::vector<RowText> slots_;
};

}  // namespace led
