#pragma once

namespace led {

// Decides the box of a judged LED. Manual and continuous tests drop an LED into the box of its
// bin; box tracking allocates boxes to bins and plugs in here.
class BoxAssignment {
  public:
    virtual ~BoxAssignment() = default;
    virtual int BoxFor(int bin) = 0;
};

class BoxIsBin final : public BoxAssignment {
  public:
    int BoxFor(int bin) override { return bin; }
};

}  // namespace led
