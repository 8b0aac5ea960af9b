/*
 * Evaluates Planck's law at each grid wavelength and reduces that spectrum, through the grid
 * tristimulus sums, to a (u, v) point of the Planckian locus.
 */
#include "instruments/colorimetry/planck.h"

#include <cmath>

namespace led {

double PlanckSpectralExitance(double wavelength_nm, double temperature_k) {
    if (!(wavelength_nm > 0.0) || !(temperature_k > 0.0))
        return 0.0;
    const double metres = wavelength_nm * 1e-9;
    // c1 / lambda^5 / (exp(c2 / (lambda T)) - 1) with lambda in metres is per metre of wavelength;
    // the factor 1e-9 makes it per nanometre.
    const double per_metre = kFirstRadiationConstant /
                             (metres * metres * metres * metres * metres) /
                             (std::exp(kSecondRadiationConstant / (metres * temperature_k)) - 1.0);
    return per_metre * 1e-9;
}

GridSpectrum PlanckianSpectrum(double temperature_k) {
    GridSpectrum spectrum;
    for (int k = 0; k < kGridSize; ++k) {
        spectrum[k] = PlanckSpectralExitance(GridWavelength(k), temperature_k);
    }
    return spectrum;
}

UvPoint PlanckianUv(double temperature_k) {
    return ChromaticityUv(Tristimulus(PlanckianSpectrum(temperature_k)));
}

}  // namespace led
