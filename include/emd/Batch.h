// Many signals at once, on every core: each decomposed exactly as it would be
// alone, whatever the thread count.
//
// Any number of threads may call these functions at once: they keep nothing
// between calls and only read their arguments (each call runs and joins its own
// worker threads).
#pragma once

#include <emd/Decomposition.h>
#include <emd/Ensemble.h>
#include <emd/Errors.h>
#include <emd/Export.h>
#include <emd/Options.h>
#include <emd/Span.h>

#include <cstddef>
#include <optional>
#include <vector>

EMD_EXPORT_BEGIN

namespace emd {

// How a batch runs. Its result does not depend on these.
struct BatchOptions {
    // Threads the signals run on; at least 1; by default one per core. More
    // than there are signals are not started.
    std::optional<std::size_t> threads;
};

// Result i is Decompose(signals[i], x, options), bit for bit. The signals may
// differ in length; x, if given, holds the abscissae of every one of them,
// which must then all have x's length. Everything is checked before any work,
// and SignalError (emd/Errors.h, a std::invalid_argument) names the signal at
// fault, in its message ("signal 3: x must have as many samples as y (100),
// not 120") and as Signal(). progress(done, total) counts
// signals, on the calling thread, in signal order; returning false stops the
// run and throws Cancelled, and an exception it throws comes out unchanged;
// either way no result is returned. Working memory: one sifting workspace per
// thread, for the longest signal, besides the results.
std::vector<Decomposition> DecomposeMany(Span<const Span<const double>> signals,
                                         std::optional<Span<const double>> x = std::nullopt,
                                         const SiftOptions& options = {},
                                         const BatchOptions& batch = {},
                                         const Progress& progress = {});

// Result i is Eemd(signals[i], x, options) or Ceemdan(signals[i], x, options),
// bit for bit: each signal's noise is keyed by the seed and the member alone,
// so signal i gets exactly the noise it gets alone. The signals run side by
// side on the batch's threads, each ensemble on its share of them
// (options.threads is not used). Checks, progress and cancelling as
// DecomposeMany.
// The same with options of each signal's own: signal i is decomposed with
// options[i] (as many options as signals), for rules that depend on a
// signal's length, such as LibeemdOptions(n).
std::vector<Decomposition> DecomposeManyPerSignal(Span<const Span<const double>> signals,
                                                  std::optional<Span<const double>> x,
                                                  Span<const SiftOptions> options,
                                                  const BatchOptions& batch = {},
                                                  const Progress& progress = {});

// Where DecomposeManyInto writes, for signals of one length n: `rows` rows of
// n values per signal in modes (mode k of signal i from
// modes[(i * rows + k) * n]), n values per signal in residues, and each
// signal's mode count in counts.
struct PaddedModes {
    Span<double> modes;             // signals * rows * n
    Span<double> residues;          // signals * n
    Span<std::size_t> counts;       // signals
    std::size_t rows = 0;
    // Each written mode's facts, signals * rows as modes, and each signal's
    // residue reversals; left out where empty.
    Span<ModeFacts> facts = {};
    Span<std::size_t> residueReversals = {};
    // Whether the rows past a signal's modes are set to zeros (else they are
    // not written).
    bool zeroUnusedRows = false;
    // Whether a signal may have more modes than rows (else the options must
    // not allow it): its count is then all its modes, of which the first
    // `rows` are written, and its residue is the signal less all of them.
    bool moreModesThanRows = false;
};

// Decomposes signals of one length as DecomposeMany does, bit for bit, but
// straight into the caller's memory, each mode written once: for arrays of
// modes (signals x rows x samples) without a copy per result. Unless
// out.moreModesThanRows, a signal may have at most `rows` modes, so
// options.modes (if given) or else options.maxModes must be at most
// out.rows (TypicalModeCount(n) rows hold nearly every signal's modes). Checks, progress and cancelling as DecomposeMany; on an
// exception the memory may hold part of the results.
void DecomposeManyInto(Span<const Span<const double>> signals, std::optional<Span<const double>> x,
                       const SiftOptions& options, const PaddedModes& out,
                       const BatchOptions& batch = {}, const Progress& progress = {});

std::vector<Decomposition> EemdMany(Span<const Span<const double>> signals,
                                    std::optional<Span<const double>> x = std::nullopt,
                                    const EnsembleOptions& options = {},
                                    const BatchOptions& batch = {},
                                    const Progress& progress = {});
std::vector<Decomposition> CeemdanMany(Span<const Span<const double>> signals,
                                       std::optional<Span<const double>> x = std::nullopt,
                                       const EnsembleOptions& options = {},
                                       const BatchOptions& batch = {},
                                       const Progress& progress = {});
// The same with options of each signal's own, as DecomposeManyPerSignal.
std::vector<Decomposition> EemdManyPerSignal(Span<const Span<const double>> signals,
                                             std::optional<Span<const double>> x,
                                             Span<const EnsembleOptions> options,
                                             const BatchOptions& batch = {},
                                             const Progress& progress = {});
std::vector<Decomposition> CeemdanManyPerSignal(Span<const Span<const double>> signals,
                                                std::optional<Span<const double>> x,
                                                Span<const EnsembleOptions> options,
                                                const BatchOptions& batch = {},
                                                const Progress& progress = {});

} // namespace emd

EMD_EXPORT_END
