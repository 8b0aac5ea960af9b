/*
 * Renders the system settings and the spectrometer settings as text, each a table of field, value
 * and meaning under a heading naming its file. A machine type outside 1..kMaxBins is reported as
 * no usable bin count. For the spectrometer, the wavelengths of its first and last pixels are
 * added when the pixel count is positive.
 */
#include "app/describe.h"
#include "app/text_table.h"
#include "common/printf.h"

namespace led::app {

std::string DescribeSystemSettings(const SystemSettings& s) {
    TextTable table({"Field", "Value", "Meaning"});
    // MachineType is the bin count; 0, a negative count or one above kMaxBins is shown with a note
    // instead of a meaning.
    const bool usable = s.MachineType >= 1 && s.MachineType <= kMaxBins;
    table.AddRow({"MachineType", std::to_string(s.MachineType),
                  usable ? "number of bins of the machine (MachineType(BIN))"
                         : "no usable bin count was read (1..500)"});
    // Offsets are shown to three decimals, a millivolt.
    table.AddRow(
        {"VRoffsetA", Printf("%0.3f", s.VRoffsetA), "V, VF compensation of chip 1 (反向电压补偿)"});
    table.AddRow({"VRoffsetB", Printf("%0.3f", s.VRoffsetB), "V, the same for chip 2"});
    table.AddRow({"VRoffsetC", Printf("%0.3f", s.VRoffsetC), "V, the same for chip 3"});
    table.AddRow({"CheckCount", std::to_string(s.CheckCount), "kept and shown only"});
    table.AddRow({"ValidCount", std::to_string(s.ValidCount), "kept and shown only"});
    table.AddRow({"SentBinDelay", std::to_string(s.SentBinDelay),
                  "ms to wait after the box code is sent to the handler"});
    table.AddRow({"Mintesttime", std::to_string(s.Mintesttime),
                  "ms: the box code is held back until this long after the test began"});
    return "System settings (System.sys)\n" + table.Render("  ");
}

std::string DescribeSpectrometerSettings(const SpectrometerSettings& s) {
    TextTable table({"Field", "Value", "Meaning"});
    table.AddRow({"Pixels", std::to_string(s.Pixels), "spectrometer pixels"});
    table.AddRow({"Intecept", Number(s.Intercept), "nm, wavelength of pixel 0"});
    table.AddRow({"FirstCoeff", Number(s.FirstCoeff), "first-order coefficient, nm per pixel"});
    // The higher-order coefficients are small numbers, so %g keeps their significant digits where
    // a fixed format would show zeros.
    table.AddRow({"SecondCoeff", Printf("%g", s.SecondCoeff), "second-order coefficient"});
    table.AddRow({"ThirdCoeff", Printf("%g", s.ThirdCoeff), "third-order coefficient"});
    table.AddRow({"IniTimeRate", std::to_string(s.IniTimeRate),
                  "% first integration-time ratio for several chips (多晶片时首次积分时间倍率)"});
    table.AddRow({"WaitInteDelay", std::to_string(s.WaitInteDelay),
                  "ms integration wait delay (积分等待延时)"});
    std::string text = "Spectrometer settings (SpectrumSet.sys)\n" + table.Render("  ");
    // Without pixels there is no last pixel: Pixels - 1 would be -1.
    if (s.Pixels > 0) {
        // With the usual calibration pixel 0 is simply the intercept; the last pixel shows the
        // range the polynomial spans.
        text += Printf("  Pixel 0 lies at %.1f nm, pixel %d at %.1f nm.\n", s.PixelWavelength(0),
                       s.Pixels - 1, s.PixelWavelength(s.Pixels - 1));
    }
    return text;
}

}  // namespace led::app
