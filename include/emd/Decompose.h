// Empirical mode decomposition of one signal, for C++ programs.
//
// Any number of threads may call these functions at once: they keep nothing
// between calls and only read their arguments.
#pragma once

#include <emd/Decomposition.h>
#include <emd/Export.h>
#include <emd/Options.h>
#include <emd/Progress.h>
#include <emd/Span.h>

#include <optional>

EMD_EXPORT_BEGIN

namespace emd {

// Splits y into modes by sifting with the rules of `options` (emd/Options.h:
// by default the library's, mirrored ends; WindowOptions() gives HHT's
// decomposition bit for bit) and returns them with the residue, which is y
// less every mode, subtracted mode after mode. x holds the abscissae of the
// samples, or is empty (std::nullopt) for 0, 1, ..., N-1; the modes depend on
// x only through the envelopes' abscissae.
//
// Reads y and x, writes nothing the caller owns and keeps no pointer to
// either. Throws std::invalid_argument, before any work, whose message names
// the argument and the first bad index: x of another length than y, not
// finite or not strictly increasing; y of more than 2^31 - 1 samples; an
// option out of range (InvalidOption). Values of y that are not finite are
// sifted as they are (a NaN makes every ratio NaN, so each mode takes
// maxPasses passes); emd_workbench's decompose refuses them unless asked.
//
// progress, if given, is called on the calling thread after every sifting
// pass and after every mode, with the modes finished so far and the most the
// run can take (modes, or else maxModes); when it returns false the call
// throws Cancelled.
//
// Allocates about 92 bytes per sample of working memory besides the result.
Decomposition Decompose(Span<const double> y, std::optional<Span<const double>> x = std::nullopt,
                        const SiftOptions& options = {}, const Progress& progress = {});

// The modes nearly every decomposition of n samples fits in, for callers
// that lay out room for them ahead (a decomposition about halves the
// frequency from one mode to the next): floor(log2 n) + 2.
std::size_t TypicalModeCount(std::size_t samples);

// Throws std::invalid_argument unless every value is finite, naming the
// argument and the first value that is not: "y must be finite, but y[3] is
// nan". The ensembles check y so; Decompose leaves it to its caller.
void CheckFinite(Span<const double> values, const char* name);

} // namespace emd

EMD_EXPORT_END
