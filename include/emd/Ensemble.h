// Noise-assisted empirical mode decomposition: ensemble EMD (EEMD) and
// complete ensemble EMD with adaptive noise (CEEMDAN), on every core, giving
// the same bits whatever the thread count.
//
// Plain sifting puts an oscillation of one scale into two modes where a faster
// one comes and goes (mode mixing). Both methods decompose many copies of the
// signal with added white noise, which gives the sifting a full set of scales
// everywhere, and average the modes so that the noise cancels.
//
// Notation. E_k(s) is the k-th mode of s by the engine's own sifting, with the
// options' `sifting` rules (emd/Options.h). Sifting stops for good when the
// residue has at most `sifting.minExtrema` slope reversals; every E_k after
// that is zero. w(i) is member i's white Gaussian noise: N samples of mean 0 and
// variance 1. <.> is the mean over the members i = 0 .. I-1, I = `members`.
// sigma(v) is the population standard deviation of v (the mean of v, then the
// root of the mean of the squared deviations, each sum in sample order).
// eps is `noise`; K is `modes`.
//
// EEMD (Wu and Huang, 2009, "Ensemble empirical mode decomposition: a
// noise-assisted data analysis method", Advances in Adaptive Data Analysis
// 1(1)). Member i decomposes y(i) = y + eps * sigma(y) * w(i) into exactly K
// modes (a member whose residue runs out of reversals first has zero modes
// for the rest); mode k = <E_k(y(i))>, residue = <residue of member i>. The
// noise is white Gaussian and unpaired, as in the paper; its amplitude is
// relative to the signal's spread, so eps means the same for any units. The
// result always has K modes. The modes and the residue add up to y plus the
// mean of the members' noise, eps * sigma(y) * <w(i)>, whose standard
// deviation is eps * sigma(y) / sqrt(I): EEMD gives the signal back only as
// closely as its ensemble averages the noise away.
//
// CEEMDAN (Torres, Colominas, Schlotthauer and Flandrin, 2011, "A complete
// ensemble empirical mode decomposition with adaptive noise", ICASSP 2011,
// pp. 4144-4147), with r_0 = y:
//   mode 1 = <E_1(y + eps * sigma(y) * w(i))>,                 r_1 = y - mode 1
//   mode k = <E_1(r_{k-1} + eps * sigma(r_{k-1}) * E_{k-1}(w(i)))>,
//                                                              r_k = r_{k-1} - mode k
// until K modes exist or r_k has at most `sifting.minExtrema` slope reversals
// (that test comes before each mode, as in Decompose); the residue is the last
// r_k, and the result has that many modes (at most K).
//
// The variant is the 2011 one: each mode is the mean of the first modes E_1
// of the noisy residues, so that with I = 1 and eps = 0 it is plain sifting
// exactly. The "improved" CEEMDAN (Colominas, Schlotthauer and Torres, 2014)
// averages the noisy residues' local means (one envelope mean each) instead,
// and so does not reduce to the engine's sifting. Its noise scaling is the one
// taken here, though: the noise added to r_{k-1} is eps times the spread of
// r_{k-1} times the noise's own mode E_{k-1}(w(i)), left unnormalised. Scaling
// by sigma(r_{k-1}) keeps eps a signal-to-noise ratio at every stage, in any
// units; leaving E_{k-1}(w(i)) unnormalised lets the noise weaken from stage
// to stage as white noise's own modes do (each holds about half the energy of
// the one before), so that the slow modes are not drowned. Stage 1 adds
// eps * sigma(y) * w(i), the noise of EEMD, so that the first modes of EEMD
// and CEEMDAN agree in expectation.
//
// CEEMDAN adds back up to y, to rounding. Each r_k is r_{k-1} - mode k
// rounded once, an error of at most 2^-53 |r_k|, and the errors telescope;
// every |r_k| is at most |residue| + |mode k+1| + ... + |mode M| (to first
// order), so at every sample j, with M modes,
//   | y[j] - (mode 1[j] + ... + mode M[j] + residue[j]) |
//       <= M * 2^-52 * (|residue[j]| + |mode 1[j]| + ... + |mode M[j]|)
// for the exact sum (a sum taken in doubles adds its own rounding).
//
// Noise. Member i's numbers are the stream (seed, i) of a counter-based
// generator (SplitMix64 read as a function of seed, member and counter)
// through Marsaglia's polar method with a logarithm of our own in plain
// arithmetic (engine/ensemble/NoiseStream.h): no C library call whose rounding differs
// between machines, so that the same seed gives the same numbers on every
// machine, and member i's numbers do not depend on which thread runs it or
// when. Both methods draw w(i) from the same stream: one seed gives both the
// same noise.
//
// Threads and determinism. Members run on `threads` std::threads (by default
// one per core) and finish in any order, but the ensemble sums take them strictly in
// member order (a running sum from member 0, then each mean is one division by
// I), so that every thread count gives the same bits. The progress callback
// and the sums run on the calling thread.
//
// Working memory: one sifting workspace per thread (about 92 bytes a sample)
// and two result slots per thread, each holding one member's signal and modes
// (for EEMD K + 1 arrays of N numbers, for CEEMDAN 3), plus the result. It does not grow with the member count, except that
// CEEMDAN keeps each member's noise residue, w(i) less the noise modes taken
// so far: I arrays of N doubles (none when eps is 0 or K is 1). That is the
// price of sifting each noise mode once: round k needs E_{k-1}(w(i)) of every
// member, and without the residue each member would sift w(i) again from the
// start every round, about K^2 / 2 noise modes instead of K - 1.
//
// Abscissae. x holds N strictly increasing abscissae, or is empty for
// 0, 1, ..., N-1. A call copies x and reads y; it writes nothing the caller
// owns, keeps no pointer to either after it returns, and returns a result
// that owns its arrays.
//
// Any number of threads may call these functions at once: they keep nothing
// between calls and only read their arguments (each call runs and joins its own
// worker threads).
#pragma once

#include <emd/Decomposition.h>
#include <emd/Export.h>
#include <emd/Options.h>
#include <emd/Progress.h>
#include <emd/Span.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>

EMD_EXPORT_BEGIN

namespace emd {

inline constexpr std::size_t kDefaultMembers = 100;
inline constexpr double kDefaultNoise = 0.2;

struct EnsembleOptions {
    std::size_t members = kDefaultMembers; // I, at least 1
    double noise = kDefaultNoise;          // eps: finite and >= 0; 0 adds no noise at all
    // K, at least 1; by default floor(log2 N) - 1, at least 1.
    std::optional<std::size_t> modes;
    std::uint64_t seed = 0; // picks the noise
    // At least 1; by default one per core. More than I are not started.
    std::optional<std::size_t> threads;
    // How each member is sifted (by default the library's rules). Its
    // maxModes does not apply, and its modes must be empty: the ensembles
    // take K modes.
    SiftOptions sifting;
};

// Every option of EnsembleOptions but the members' sifting (whose rows are
// kSiftOptionTable's), in the order the Python functions list their keywords;
// emd/OptionTable.h says what each column is for.
inline constexpr auto kEnsembleOptionTable = std::make_tuple(
    OptionRow<EnsembleOptions, std::size_t>{&EnsembleOptions::members, "members", "members", "at least 1",
                                            &ranges::AtLeastOne, "how many noisy copies of the signal are sifted"},
    OptionRow<EnsembleOptions, double>{&EnsembleOptions::noise, "noise", "noise", "finite and 0 or more",
                                       &ranges::FiniteNotNegative,
                                       "the noise's standard deviation relative to that of what it is added to"},
    OptionRow<EnsembleOptions, std::optional<std::size_t>>{
        &EnsembleOptions::modes, "modes", "modes", "at least 1", &ranges::NoneOrAtLeastOne,
        "how many modes (by default floor(log2 N) - 1)"},
    OptionRow<EnsembleOptions, std::uint64_t>{&EnsembleOptions::seed, "seed", "seed", "", nullptr,
                                              "picks the noise: the same seed, the same noise on every machine"});

// The progress callback (emd/Progress.h) is called on the calling thread
// after each member has been added to the ensemble, in member order, with the
// members done so far and the most the run can take: I for EEMD; I * K for
// CEEMDAN, which counts a member once per mode and may stop short of K modes,
// and so of the total.

// Both methods check y, x and every option first and throw
// std::invalid_argument whose message names the one at fault ("y" for fewer
// than 3 samples or a value that is not finite, "x", "members", "noise",
// "modes", "threads", or the sifting option by its SiftOptions name) before
// any work starts. A progress callback that returns false
// makes them throw Cancelled; an exception the callback throws comes out
// unchanged. Either way the threads have stopped when the exception leaves,
// within one member's time. The result's facts and residueReversals are
// empty: its modes are means over many siftings.
Decomposition Eemd(Span<const double> y, std::optional<Span<const double>> x = std::nullopt,
                   const EnsembleOptions& options = {}, const Progress& progress = {});
Decomposition Ceemdan(Span<const double> y, std::optional<Span<const double>> x = std::nullopt,
                      const EnsembleOptions& options = {}, const Progress& progress = {});

} // namespace emd

EMD_EXPORT_END
