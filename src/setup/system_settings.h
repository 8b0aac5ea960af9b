#pragma once

#include <string>
#include <vector>

namespace led {

// System.sys: the machine's bin count, handler timing and the per-chip VF compensation.
struct SystemSettings {
    int MachineType = 0;  // number of bins, 1 to 500
    double VRoffsetA = 0.0;  // V, added to chip 1's VF when the unit asks for it
    double VRoffsetB = 0.0;
    double VRoffsetC = 0.0;
    int CheckCount = 0;
    int ValidCount = 0;
    int SentBinDelay = 0;  // ms between the box code and the test-done byte
    int Mintesttime = 0;   // ms: the box code is held back until this long after the test began
};

// SpectrumSet.sys: pixel count and the pixel-to-wavelength polynomial.
struct SpectrometerSettings {
    int Pixels = 0;
    double Intercept = 0.0;  // nm at pixel 0
    double FirstCoeff = 0.0;
    double SecondCoeff = 0.0;
    double ThirdCoeff = 0.0;
    int IniTimeRate = 0;    // %
    int WaitInteDelay = 0;  // ms

    // Wavelength in nm of pixel p, counted from 0.
    double PixelWavelength(int pixel) const;
};

}  // namespace led
