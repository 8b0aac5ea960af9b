#pragma once

#include "engine/box_assignment.h"
#include "handler/box_book.h"

namespace led {

// Box tracking: each judged LED gets the box the bookkeeping allocates to its bin among the
// machine's boxes.
class TrackedBoxes final : public BoxAssignment {
  public:
    TrackedBoxes(BoxBook& book, int machineType) : book_(book), machineType_(machineType) {}
    int BoxFor(int bin) override { return book_.AllocateBox(bin, machineType_); }

  private:
    BoxBook& book_;
    int machineType_;
};

}  // namespace led
