/*
 * Evaluates the cubic pixel-to-wavelength polynomial in Horner form for one pixel.
 */
#include "setup/system_settings.h"

namespace led {

double SpectrometerSettings::PixelWavelength(int pixel) const {
    const double p = pixel;
    return ((ThirdCoeff * p + SecondCoeff) * p + FirstCoeff) * p + Intercept;
}

}  // namespace led
