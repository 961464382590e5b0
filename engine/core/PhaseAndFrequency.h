// From a signal and its quadrature to amplitude, unwrapped phase and
// frequency, one step after the other: the plain form of PolarWalk, which
// must give the same bits (tests/engine/PolarWalkTest). Private to the
// engine; the spectral library's instantaneous attributes rest on it.
#pragma once

#include <emd/Export.h>

#include <cstddef>

// Exported beside the public API: emd::spectral and emd::diagnostics,
// libraries of their own in a shared build, call it.
EMD_EXPORT_BEGIN

namespace emd::detail {

// modulus[i] = sqrt(re[i]^2 + im[i]^2), without overflow or underflow for
// any finite values: the row is scaled by a power of 2 (exactly) into a safe
// range first.
void Modulus(const double* re, const double* im, std::size_t n, double* modulus);

// phase[i] = Arctangent(im[i], re[i]) + 2 pi w[i]: w[0] = 0, and each w[i]
// the whole turns that keep phase[i] - phase[i-1] within [-pi, pi].
void UnwrappedPhase(const double* re, const double* im, std::size_t n, double* phase);

// frequency[i] = the phase's slope / (2 pi): central differences
// (phase[i+1] - phase[i-1]) / (2 step) inside, one-sided at the ends. NaN for
// n = 1, which has no slope.
void FrequencyFromPhase(const double* phase, std::size_t n, double step, double* frequency);

} // namespace emd::detail

EMD_EXPORT_END
