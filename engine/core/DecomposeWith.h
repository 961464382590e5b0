// One decomposition in a sifting workspace the caller owns, into a result of
// its own: what Decompose does, for callers that decompose many signals with
// one workspace per thread. Private to the engine.
#pragma once

#include "engine/core/Sifter.h"

#include <emd/Decomposition.h>
#include <emd/Options.h>
#include <emd/Span.h>

namespace emd::detail {

// Decomposes y at the abscissae x (as many, already checked) with options
// (already checked) in sifter, which must hold y.size() samples; a monitor,
// if any, is asked after every pass and every mode.
Decomposition DecomposeWith(Sifter& sifter, Span<const double> y, Span<const double> x,
                            const SiftOptions& options, SiftMonitor* monitor = nullptr);

// The two halves of DecomposeWith, for a caller that makes the results on
// one thread and fills them on others: a result holding y as its residue,
// with room for the modes y is likely to have; and the decomposition of that
// residue into the result.
Decomposition ResultFor(Span<const double> y);
void DecomposeInto(Sifter& sifter, Decomposition& result, Span<const double> x,
                   const SiftOptions& options, SiftMonitor* monitor = nullptr);

} // namespace emd::detail
