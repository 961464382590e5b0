// Multivariate empirical mode decomposition (MEMD) of signals of several
// channels sampled together, its noise-assisted form, and the bivariate
// (complex) case: every channel gets the same number of modes, mode k of
// each channel at the same scale. Same bits whatever the thread count, on
// every machine.
//
// Rehman and Mandic (2010, "Multivariate empirical mode decomposition", Proc.
// R. Soc. A 466, 1291-1302): a signal of C channels is a curve in C
// dimensions, whose extrema are not defined; its projections onto D
// directions spread over the sphere are ordinary signals. The envelope along
// a direction passes through the curve's points where that projection has a
// maximum; the mean of the D envelopes is the local mean that a pass
// subtracts. With C = 2 and directions evenly spread over the circle this is
// the bivariate EMD of Rilling, Flandrin, Goncalves and Lilly (2007,
// "Bivariate empirical mode decomposition", IEEE Signal Processing Letters
// 14(12)), of a complex signal's real and imaginary parts.
//
// Notation. h_c is channel c of the component being sifted (c = 0 .. C-1,
// the noise channels of NA-MEMD included), x_i the abscissae (0, 1, ..., N-1
// when none are given). Every sum below runs in the order written.
//
// Directions (HammersleyDirections): for d = 0 .. D-1, the Hammersley point
// (u_1, ..., u_{C-1}), u_1 = d / D and u_j = phi_{b_j}(d) for j >= 2, where
// b_2, b_3, ... = 2, 3, 5, 7, ... are the primes and phi_b(d) is d's base-b
// digits mirrored about the point (the integer of the mirrored digits divided
// by b^k, k the digits, in one correctly rounded division). The point is put
// on the sphere S^(C-1) as
//   w = (cos 2 pi u_1, sin 2 pi u_1);
//   for j = 2 .. C-1: z = 1 - 2 u_j, s = 2 * sqrt(u_j * (1 - u_j)),
//                     w = (s * w_1, ..., s * w_j, z),
// the engine's own sine and cosine (plain arithmetic in a fixed order) and
// IEEE square roots: the same on every machine. For C = 3 the map is
// area-preserving (Archimedes), so the directions are as even as the points;
// for C = 2 they are the D directions 2 pi d / D of Rilling et al. For C = 1
// the sphere has two points: direction d is +1 for even d and -1 for odd d.
//
// A pass, with D directions u_d:
//   p_d[i] = u_{d,0} * h_0[i] + u_{d,1} * h_1[i] + ... (channel order);
//   the interior maxima of p_d by the plateau rule and flat step of `sifting`
//   (emd/Options.h), each at its abscissa, its sample the last at or before
//   it; the knots of direction d are these, with at each end, by
//   `sifting.ends`:
//     Pinned: the end sample;
//     Mirror: the reflections of the first two maxima from that end about
//       the end sample (x_s - (x_j - x_s), sample j's values), each kept
//       where its abscissa is finite and strictly beyond the knot inward of
//       it; the end sample where p_d has no interior maximum;
//   e_{d,c}: the spline of `sifting.spline` through (knot abscissa, h_c at
//     the knot's sample), at every x_i (the first knot's value at or before
//     it, the last one's at or after it, as emd::DrawSpline draws it);
//   P_{b,c} = e_{8b,c} + e_{8b+1,c} + ... + e_{8b+7,c}: the directions in
//     blocks of 8 (the last block may be shorter), each summed in direction
//     order from its first;
//   m_c[i] = (P_{0,c}[i] + P_{1,c}[i] + ... ) / D, the blocks in order;
//   h_c[i] = h_c[i] - m_c[i].
// The pass's sums (emd/Options.h's, over every channel): sum m_c^2 and sum
// h_c^2 (before the pass), and for the standard-deviation rule
// sum (h_c - h_c,next)^2, each one running sum over channel 0's samples in
// order, then channel 1's, and so on.
//
// Stop rules. The energy-ratio, standard-deviation and fixed-pass rules read
// those sums as they read one channel's. The S-number-like form: before each
// pass, each channel's interior maxima, minima (of the channel itself, by the
// plateau rule) and zero crossings are counted; a pass settles when, in every
// channel, they changed by at most one in all, and the mode ends once
// `sNumber` passes in a row settled and in every channel the extrema and the
// zero crossings differ by at most one. The Rilling-like form: at every
// interior sample, the mean's length |m| = sqrt(m_0^2 + m_1^2 + ...) against
// the amplitude
//   a = A / D - (ubar . m),  A = sum over d of (u_{d,0} e_{d,0} + u_{d,1} e_{d,1} + ...),
// summed in the blocks above, ubar = (u_0 + u_1 + ... ) / D componentwise:
// the mean distance from the mean to each direction's envelope, measured
// along that direction (for one channel, half the distance between the
// envelopes, as in Rilling's own rule); quiet at theta where |m| < theta * a.
//
// What MEMD of one channel is. With C = 1 and D = 2 the two directions are
// +1 and -1: the envelope along +1 passes through the maxima, the one along
// -1 through the maxima of -h, which are the minima of h, and m = (U + L) / 2.
// So Memd of one channel with 2 directions and pinned ends is Decompose(y, x,
// sifting) bit for bit (modes, residue and facts), under every stop rule,
// wherever the plateau rule finds the minima of h as the maxima of -h: always
// with Plateaus::Centre (its rule is symmetric), and with Plateaus::Sample
// wherever no step is flat (a zero or nearly flat step counts as falling
// whatever its sign) and no energy sum of Decompose overflows. More than 2
// directions of one channel repeat +1 and -1 and give the same modes (the
// mean of D/2 copies of each envelope) up to rounding. Mirrored ends differ
// from Decompose's Rilling-Flandrin mirror, which places both kinds of
// extrema together.
//
// The decomposition. All channels are sifted at one scale: multiplied by
// 2^-e, 2^e <= the largest magnitude over every channel < 2^(e+1), and each
// mode and residue multiplied back (so Memd(c * y) is c times Memd(y) bit for
// bit for powers of two c that keep values normal). The flat-step limit is
// kFlatStepLimit at that scale with FlatStep::Relative, and kFlatStepLimit in
// the signal's units (times 2^-e) with FlatStep::Absolute. Modes are taken as
// Decompose takes them, reading the signal channels: while any of them has
// more than `sifting.minExtrema` slope reversals, their residues' energy (at
// that scale, summed as Options.h's residue test sums, channel after channel)
// is not below residueTolerance^2 times the signal channels', and fewer than
// maxModes modes exist; or exactly `sifting.modes` of them. A mode's facts:
// passes and ratio as Decompose's, reversals the most of any signal channel's
// residue it was sifted out of.
//
// Noise-assisted MEMD (Rehman, Park, Huang and Mandic 2013, "EMD via MEMD:
// multivariate noise-aided computation of standard EMD", Adv. Adapt. Data
// Anal. 5(2)): `noiseChannels` channels of white Gaussian noise are sifted
// beside the signal's and dropped from the result; their spread of scales
// makes every signal channel's modes follow the dyadic filter bank of white
// noise. Noise channel l is noise * s * w_l, s the largest population
// standard deviation of the signal channels (emd/Ensemble.h's sigma) and w_l
// the ensembles' noise stream (seed, l) (emd/Ensemble.h). The directions are
// then on the sphere of C + noiseChannels dimensions.
//
// Threads and determinism. Each pass runs its blocks of 8 directions on
// `threads` std::threads (by default one per core; more than the blocks are
// not started), each block in a workspace of its thread's own, and adds the
// blocks in order on the calling thread: every thread count gives the same
// bits.
//
// Cost. A pass costs D projections, D extremum scans, and D * C spline fits
// and evaluations over N samples, two envelopes walked together as a plain
// pass walks its two: about D * C / 2 plain passes of one channel's length
// (D / 2 per channel), and some 10 to 30 % more for the projections, the
// scans and the sums (bench/MethodsBench).
//
// Checks, before any work: at least one channel, every channel of the same
// length, at least 3 samples, all finite; x as Decompose checks it;
// directions at least max(2, channels + noiseChannels); sifting.ends pinned
// or mirror; every other option in its range. Each throws
// std::invalid_argument naming it ("channels[2] must have 500 samples, as
// channels[0] has, not 499"; InvalidOption for the options: "directions must
// be at least the channels (3, noise channels included) and 2, got 2").
//
// Progress: called on the calling thread after every pass and every mode,
// with the modes finished and the most the run can take (modes, or else
// maxModes); false cancels (Cancelled). Memory: about (min(blocks, 2 *
// threads) + 3) * C * N doubles, and per thread two sifting workspaces and
// the knots of two directions, besides the result.
//
// Any number of threads may call these functions at once: they keep nothing
// between calls and only read their arguments (each call runs and joins its own
// worker threads).
#pragma once

#include <emd/Batch.h>
#include <emd/Decomposition.h>
#include <emd/Export.h>
#include <emd/OptionTable.h>
#include <emd/Options.h>
#include <emd/Progress.h>
#include <emd/Span.h>

#include <complex>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

EMD_EXPORT_BEGIN

namespace emd {

inline constexpr std::size_t kDefaultDirections = 64;
inline constexpr double kDefaultMemdNoise = 0.2;

struct MemdOptions {
    // D: at least max(2, channels + noiseChannels).
    std::size_t directions = kDefaultDirections;
    // Noise-assisted MEMD: white-noise channels sifted beside the signal's.
    std::size_t noiseChannels = 0;
    double noise = kDefaultMemdNoise; // their scale: finite and 0 or more
    std::uint64_t seed = 0;           // picks their noise
    // At least 1; by default one per core. More than the blocks of 8
    // directions are not started.
    std::optional<std::size_t> threads;
    // The rules of every pass; ends must be Pinned or Mirror.
    SiftOptions sifting;
};

// The options of MemdOptions but the threads and the rules of every pass
// (kSiftOptionTable), in the order the Python functions list their keywords
// (emd/OptionTable.h says what each column is for). The directions' least
// count depends on the channels, so CheckMemdOptions checks it.
inline constexpr auto kMemdOptionTable = std::make_tuple(
    OptionRow<MemdOptions, std::size_t>{&MemdOptions::directions, "directions", "directions",
                                        "at least the channels (noise channels included) and 2", nullptr,
                                        "how many directions the channels are projected onto"},
    OptionRow<MemdOptions, std::size_t>{&MemdOptions::noiseChannels, "noiseChannels", "noise_channels", "",
                                        nullptr, "channels of white noise sifted beside the signal's and dropped"},
    OptionRow<MemdOptions, double>{&MemdOptions::noise, "noise", "noise", "finite and 0 or more",
                                   &ranges::FiniteNotNegative,
                                   "the noise channels' standard deviation relative to the largest of the "
                                   "signal channels'"},
    OptionRow<MemdOptions, std::uint64_t>{&MemdOptions::seed, "seed", "seed", "", nullptr,
                                          "picks the noise channels' noise"});

struct MultivariateDecomposition {
    std::size_t samples = 0;   // N
    std::size_t channels = 0;  // C (the signal's; noise channels are dropped)
    std::size_t modeCount = 0;
    // Mode k of channel c: N values from (k * channels + c) * samples.
    std::vector<double> modes;
    // Channel c's residue: N values from c * samples.
    std::vector<double> residue;
    std::vector<ModeFacts> facts; // one per mode

    Span<const double> Mode(std::size_t k, std::size_t c) const
    {
        return {modes.data() + (k * channels + c) * samples, samples};
    }
    Span<const double> Residue(std::size_t c) const { return {residue.data() + c * samples, samples}; }
};

// The D unit directions of `channels` dimensions described above: direction
// d at [d * channels, (d + 1) * channels).
std::vector<double> HammersleyDirections(std::size_t channels, std::size_t directions);

// Throws InvalidOption naming the first option out of its range for a
// signal of `channels` channels.
void CheckMemdOptions(const MemdOptions& options, std::size_t channels);

// channels[c] is channel c (each N samples). Reads them and x; keeps no
// pointer to either.
MultivariateDecomposition Memd(Span<const Span<const double>> channels,
                               std::optional<Span<const double>> x = std::nullopt,
                               const MemdOptions& options = {}, const Progress& progress = {});

// Bivariate EMD of a complex signal: Memd of its real and its imaginary
// parts, channels 0 and 1.
MultivariateDecomposition BivariateEmd(Span<const std::complex<double>> z,
                                       std::optional<Span<const double>> x = std::nullopt,
                                       const MemdOptions& options = {}, const Progress& progress = {});

// Many multichannel signals at once, signal i being Memd(signals[i], x,
// options) bit for bit, on the batch's threads (each signal's passes on the
// thread that runs it; options.threads is not used). Checks name the signal
// ("signal 3: ..."); progress counts signals, in order.
std::vector<MultivariateDecomposition> MemdMany(Span<const std::vector<Span<const double>>> signals,
                                                std::optional<Span<const double>> x,
                                                const MemdOptions& options, const BatchOptions& batch = {},
                                                const Progress& progress = {});

} // namespace emd

EMD_EXPORT_END
