// The quadrature of a carrier from its own values and slope.
#include "spectral/DirectQuadrature.h"

#include <algorithm>
#include <cmath>

namespace emd::detail {

void DirectQuadrature(const double* carrier, std::size_t n, double* quadrature)
{
    for (std::size_t i = 0; i < n; ++i) {
        const double f = std::clamp(carrier[i], -1.0, 1.0);
        const double ahead = carrier[i + 1 < n ? i + 1 : i];
        const double behind = carrier[i > 0 ? i - 1 : i];
        const double magnitude = std::sqrt((1.0 - f) * (1.0 + f));
        // F = cos(phi) falls while sin(phi) > 0 and phi increases.
        quadrature[i] = ahead - behind > 0.0 ? -magnitude : magnitude;
    }
}

} // namespace emd::detail
