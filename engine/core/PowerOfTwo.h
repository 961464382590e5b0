// Scaling by powers of two: exact wherever the result is a normal double, so
// that a computation done at a signal's own scale and scaled back gives the
// bits it would give at the signal's scale wherever that one stays in range.
// Private to the engine.
#pragma once

#include <emd/Export.h>

#include <cstddef>

// Exported beside the public API: emd::spectral and emd::diagnostics,
// libraries of their own in a shared build, call it.
EMD_EXPORT_BEGIN

namespace emd::detail {

// The exponent e with 2^e <= max |v| < 2^(e+1) over the finite values of
// v[0..n-1]; false when there is no finite value other than 0.
bool LargestExponent(const double* v, std::size_t n, int& exponent);

// v times 2^exponent, for any exponent from -1074 to 1074 (see below).
double TimesPowerOfTwo(double v, int exponent);

// Multiplies v[0..n-1] by 2^exponent. A factor beyond the doubles (above
// 2^1023, for values below the normal range) is applied in two halves, each
// of which scales up, and so is exact.
void ScaleByPowerOfTwo(double* v, std::size_t n, int exponent);

// The sum of (v[i] * 2^-exponent)^2, each value scaled exactly (in two steps
// where 2^-exponent is beyond the doubles) before it is squared, summed in
// four partial sums s_r over the samples i = r (mod 4), each in sample order,
// then added as (s_0 + s_1) + (s_2 + s_3): four chains of additions instead
// of one, which would otherwise set the pace.
double EnergyAtScale(const double* v, std::size_t n, int exponent);

// Whether every value of v[0..n-1] is finite.
bool AllFinite(const double* v, std::size_t n);

} // namespace emd::detail

EMD_EXPORT_END
