// The direct quadrature of a unit carrier (Huang et al. 2009). Private to
// the spectral library.
#pragma once

#include <cstddef>

namespace emd::detail {

// The direct quadrature of a carrier F (n values): q = -sign(F') sqrt(1 - F^2),
// F clamped to [-1, 1] and F' taken by central differences (one-sided at the
// ends); q >= 0 where F' = 0.
void DirectQuadrature(const double* carrier, std::size_t n, double* quadrature);

} // namespace emd::detail
