// Where the envelopes of a sifting pass meet the ends of the record: the end
// rules of emd/Options.h applied to the knot lists of one scan. Private to
// the engine: the fast form of the end rules of emd/Envelopes.h, which a
// change to either must keep in step with the other
// (tests/engine/SiftKernelTest compares them).
#pragma once

#include "engine/core/KnotScan.h"

#include <emd/Options.h>

namespace emd::detail {

// Rewrites the end knots of both lists, as KnotScan left them (framed by the
// end samples), by the rule `ends`, at abscissae x[0..n-1] of the values
// v[0..n-1] that were scanned. Needs n >= 3.
void ApplyEnds(Ends ends, const double* x, const double* v, int n, KnotList& maxima, KnotList& minima);

} // namespace emd::detail
