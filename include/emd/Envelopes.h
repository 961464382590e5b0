// The envelopes of one sifting pass, drawn step by step by every rule of
// emd/Options.h: the extrema of a component, the knots each end rule gives
// the envelopes, and the spline through them, evaluated at every sample.
//
// This is the plain, public form of the envelopes, for plotting them or
// checking a decomposition. The engine's sifting does not run it: it draws
// both envelopes of a pass together by a fast path of its own that gives
// these values bit for bit. A change to the rules here is made there too; the
// engine's tests compare the two pass by pass.
#pragma once

#include <emd/Export.h>
#include <emd/Options.h>
#include <emd/Span.h>

#include <optional>
#include <vector>

EMD_EXPORT_BEGIN

namespace emd {

// A knot of an envelope: an abscissa and the envelope's value there.
struct Knot {
    double x;
    double y;
};

// The interior extrema of v (maxima for kind +1, minima for -1) at abscissae
// x by the plateau rule, in ascending order; flatLimit is the flat-step limit
// of Plateaus::Sample. x and v of the same length, x strictly increasing.
// None for fewer than 3 samples.
std::vector<Knot> FindExtrema(Span<const double> x, Span<const double> v, int kind, Plateaus plateaus,
                              double flatLimit);

// The knots of both envelopes: the interior maxima and minima with the end
// rule applied. Needs at least 3 samples.
struct EnvelopeKnots {
    std::vector<Knot> upper;
    std::vector<Knot> lower;
};
EnvelopeKnots KnotsWithEnds(Span<const double> x, Span<const double> v, const std::vector<Knot>& maxima,
                            const std::vector<Knot>& minima, Ends ends);

// The spline through knots (at least 2, strictly ascending in x) at every
// abscissa of x (ascending): on interval k, the abscissae with
// knot k < x <= knot k+1, the cubic is written about its right knot (see
// Spline.h); at or before the first knot, and at or after the last, the
// envelope is that knot's value.
std::vector<double> DrawSpline(const std::vector<Knot>& knots, EnvelopeSpline spline, Span<const double> x);

// Both envelopes of one sifting pass over v: the extrema, the end rule and
// the spline of `options`, with the flat-step limit kFlatStepLimit, times 2^e
// for FlatStep::Relative, where 2^e <= max |v| < 2^(e+1) over v's finite
// values. Without x, the abscissae are the sample indices. Fewer than 3
// samples have no knots: each envelope is v itself.
//
// Every function here checks what it reads and throws
// std::invalid_argument naming the fault: x and v of different lengths, and
// for SiftingEnvelopes also x not finite or not strictly increasing, v not
// finite, or options CheckSiftOptions refuses. Each reads only its
// arguments and keeps no state: any number of threads may call them at once.
struct Envelopes {
    EnvelopeKnots knots;
    std::vector<double> upper;
    std::vector<double> lower;
};
Envelopes SiftingEnvelopes(Span<const double> v, std::optional<Span<const double>> x = std::nullopt,
                           const SiftOptions& options = {});

} // namespace emd

EMD_EXPORT_END
