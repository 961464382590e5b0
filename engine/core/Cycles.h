// The sine and cosine of a fraction of a turn, in plain IEEE arithmetic in a
// fixed order, so that a mask or a direction has the same bits on every
// machine, which the C library's sin and cos do not promise. Private to the
// engine.
#pragma once

#include <cstddef>

namespace emd::detail {

// sin(2 pi t) and cos(2 pi t) for finite t >= 0 (any finite t, less
// accurately below 0), within a few units in the last place. Exactly:
//   r = t - floor(t)                 (exact for t >= 0)
//   q = floor(r * 4 + 0.5)           (the nearest quarter turn, 0 to 4)
//   s = r - q * 0.25                 (exact: -1/8 <= s <= 1/8)
//   z = s * 6.283185307179586,  w = z * z
//   sin z = z * P(w), P(w) = 1 + w*(-1/3! + w*(1/5! + ... + w*(1/17!))),
//   cos z = Q(w),     Q(w) = 1 + w*(-1/2! + w*(1/4! + ... + w*(1/16!))),
// each coefficient the double nearest 1/k!, evaluated by Horner's rule from
// the innermost term out; then by the quarter turns q mod 4:
// (sin, cos) = (sin z, cos z), (cos z, -sin z), (-sin z, -cos z), (-cos z, sin z).
// So a whole number of quarter turns gives 0, 1 or -1 exactly. A turn that
// is not finite gives NaN for both.
void SinCosCycles(double t, double& sine, double& cosine);

// SinCosCycles(f * (x[i] - x[0])) for i = 0 .. n-1, into sine[i] and
// cosine[i]: the same bits, the series of two samples evaluated together.
void SinCosOfTurns(double f, const double* x, std::size_t n, double* sine, double* cosine);

} // namespace emd::detail
