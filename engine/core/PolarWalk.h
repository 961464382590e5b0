// A complex row's modulus, unwrapped argument and the argument's slope, in
// one walk over its samples, two at a time: the fast form of Modulus,
// UnwrappedPhase and FrequencyFromPhase (PhaseAndFrequency.h), which it
// matches bit for bit (tests/engine/PolarWalkTest, fuzz/PolarWalkFuzzer).
// Private to the engine; the spectral library's instantaneous attributes
// rest on it.
#pragma once

#include <emd/Export.h>

#include <cstddef>

// Exported beside the public API: emd::spectral and emd::diagnostics,
// libraries of their own in a shared build, call it.
EMD_EXPORT_BEGIN

namespace emd::detail {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;

// Where the walk writes, n values each. modulus may be null (not wanted).
// phase may be im itself: each sample is read before its phase is written.
struct PolarRows {
    double* modulus;
    double* phase;
    double* frequency;
};

// For the row re[i] + i im[i], i < n (n >= 1), at abscissa step `step`:
// what UnwrappedPhase and FrequencyFromPhase write, the same bits, and, if
// asked, Modulus's. The modulus is left to the caller in rows whose squared
// moduli reach beyond 2^-480 .. 2^480 (values of about 2^+-240, or exact
// zeros), where Modulus's scale of the row might change its last bits; the
// walk then returns false, and the caller runs Modulus on re and im (which
// it must keep, or make again, where phase was im).
bool PolarWalk(const double* re, const double* im, std::size_t n, double step, const PolarRows& out);

} // namespace emd::detail

EMD_EXPORT_END
