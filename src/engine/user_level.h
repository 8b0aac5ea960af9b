#pragma once

namespace led {

// Who works at the station: it decides which settings may be changed. Every start begins as
// ordinary user; the level is never saved.
enum class UserLevel { Ordinary, Operator, Engineer };

}  // namespace led
