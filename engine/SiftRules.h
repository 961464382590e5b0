// The numeric rules that the fast sifting pass and the plain extremum search
// and spline (HHT::FindExtrema, SPLINE) must share, written once so that the
// two paths cannot drift apart. Private to the engine.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace emd::detail {

// A step smaller than this in absolute value counts as nearly flat: a knot
// that ends a run of such steps moves back to the middle of the run.
constexpr double kFlatStep = 1e-20;

// Whether a step of difference d is nearly flat. An undefined (NaN)
// difference is flat too, since it is not at least kFlatStep.
inline bool NearlyFlat(double d)
{
    return !(std::fabs(d) >= kFlatStep);
}

// The first step, between samples 0 and 1, counts as flat only when the two
// values are exactly equal (or cannot be compared), not when merely close.
inline bool FirstStepFlat(double v0, double v1)
{
    return !(v1 < v0 || v1 > v0);
}

// The spline's constants, at full double precision.
constexpr double kOneThird = 1.0 / 3.0;
constexpr double kOneSixth = 1.0 / 6.0;
// The diagonal of every row of the second-derivative system.
constexpr double kDiagonal = 2.0;

// Room for the knots of one kind in a component of n samples: between two
// knots of one kind the slope turns the other way at least once, so a list
// holds at most half of the n-2 interior samples, rounded up, and the two ends.
inline std::size_t KnotCapacity(int n)
{
    return static_cast<std::size_t>(std::max(n, 0)) / 2 + 2;
}

} // namespace emd::detail
