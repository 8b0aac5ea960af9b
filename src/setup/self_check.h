#pragma once

#include <optional>
#include <string>

namespace led {

// The source-measure unit's self-check answers with a code: 0 or below passes (anything else,
// including a code that is not a number, fails).
bool SelfCheckPassed(double code);

// What start-up shows for a failed self-check: the message of the code's band with the code
// appended ("%f"), "请移除灯, 然后重新校验!" alone for 1000, nothing for a code in no band.
std::optional<std::string> StartupSelfCheckMessage(double code);

// What the manual electrical check shows for a code: "电气测试通过!" for 0, else the message of
// its band (its bands differ from start-up's).
std::string ManualSelfCheckMessage(double code);

}  // namespace led
