/*
 * Turns the source-measure unit's self-check code into a pass or a fail, and into the message text
 * that start-up or the manual electrical check shows. The two message functions use different band
 * edges, so one code can get different texts from each.
 */
#include "setup/self_check.h"

#include <cmath>

#include "common/printf.h"

namespace led {

bool SelfCheckPassed(double code) {
    return code <= 0.0;
}

std::optional<std::string> StartupSelfCheckMessage(double code) {
    // A NaN code fails SelfCheckPassed but gets no message here, so CheckUnit stops start-up
    // without telling anything.
    if (SelfCheckPassed(code) || std::isnan(code))
        return std::nullopt;
    if (code == 1000.0)
        return "请移除灯, 然后重新校验!";
    const char* band = nullptr;
    // Codes between bands, such as 17.0 or 47.5, fall through and yield nothing; 12.5 yields the
    // 100uA message followed by "12.500000".
    if (code <= 10.0) {
        band = "反向电压校验出错!  ";
    } else if (code > 10.0 && code < 15.0) {
        band = "电流100uA校验出错!  ";
    } else if (code > 20.0 && code < 25.0) {
        band = "电流20mA校验出错!  ";
    } else if (code > 30.0 && code < 35.0) {
        band = "电流200mA校验出错!  ";
    } else if (code > 40.0 && code < 45.0) {
        band = "电流2000mA校验出错!  ";
    } else if (code > 50.0 && code < 1000.0) {
        band = "电压线性校验出错!  ";
    }
    if (band == nullptr)
        return std::nullopt;
    return std::string(band) + Printf("%f", code);
}

std::string ManualSelfCheckMessage(double code) {
    if (code == 0.0)
        return "电气测试通过!";
    // Any nonzero code up to 10 lands here, and the closing return takes every other code, such as
    // 17.0 or 2000.
    if (code <= 10.0)
        return "反向电压校验出错";
    if (code > 10.0 && code < 14.0)
        return "电流500uA校验出错";
    if (code > 20.0 && code < 24.0)
        return "电流20mA校验出错";
    if (code > 30.0 && code < 34.0)
        return "电流200mA校验出错";
    if (code > 40.0 && code < 44.0)
        return "电流2000mA校验出错";
    return "电压线性校验出错!";
}

}  // namespace led
