// Masked sifting: modes sifted out of the signal with a known sinusoid added
// at several phases, so that two tones plain sifting would mix are pulled
// apart; and iterated masking, which lets each mask's frequency settle on the
// mode it gives. Same bits whatever the thread count, on every machine.
//
// Where two tones lie within an octave of each other, plain sifting cannot
// tell them apart and puts both in one mode (mode mixing). Deering and Kaiser
// (2005, "The use of a masking signal to improve empirical mode
// decomposition", ICASSP 2005) sift the signal plus a mask sinusoid s and the
// signal minus it, and take the mean of the two first modes: the mask, above
// the slower tone, gives the sifting the scale to keep that tone out, and
// cancels from the mean. Tsai et al. (2016) take the mask at P phases evenly
// spread over the turn instead of two, so that what the mask leaves in each
// sifting cancels better. Fosso and Molinas (2017) iterate: each mask
// frequency is estimated again from the mode it gave, until it settles.
//
// Notation. r_0 is the signal y; mode k (k = 0, 1, ...) is sifted out of
// r_k, and r_{k+1} = r_k - mode k. E_1(v) is the first mode of v by one
// mode's sifting with the `sifting` rules (emd/Options.h), at the scale the
// decomposition works at (below). x_i are the abscissae (0, 1, ..., N-1 when
// none are given); the frequencies are in cycles per unit of x.
//
// A masked mode with frequency f, amplitude a and P phases:
//   t_i = f * (x_i - x_0)            (the mask's turns at sample i)
//   S_i, C_i = sin(2 pi t_i), cos(2 pi t_i)
//   c_p, s_p = cos(2 pi p / P), sin(2 pi p / P),  p = 0 .. P-1
//   mask_p[i] = a * (S_i * c_p + C_i * s_p)     (a sinusoid of phase 2 pi p / P)
//   h_p = E_1(r_k + mask_p)          (r_k[i] + mask_p[i] rounded once)
//   mode k = (h_0 + h_1 + ... + h_{P-1}) / P, summed in phase order from h_0,
//            then divided by P, sample by sample.
// The sines and cosines are the engine's own (plain arithmetic in a fixed
// order, the same on every machine; whole quarter turns exact, so P = 2 gives
// the masks +s and -s of Deering and Kaiser exactly, and P = 4 adds the
// quadrature pair). With P = 1 the mask would stay in the mode: P >= 2.
//
// Where the masks come from. With MaskFrequencies::Given, the caller gives
// one frequency per masked mode; otherwise they are estimated from the modes
// of a first plain sifting of y by the same rules (Decompose(y, x, sifting)),
// mask k from its mode k, each times frequencyFactor:
//   ZeroCrossings: z / (2 * (x_{N-1} - x_0)), z the mode's zero crossings
//     (sign changes between successive samples that are not zero);
//   MeanFrequency: the amplitude-weighted mean instantaneous frequency of the
//     mode, taken half-wave by half-wave rather than by a Hilbert transform
//     (which needs FFTW, which the engine does not link): each zero crossing
//     is placed by the straight line between the two samples about it,
//     x_a + (x_b - x_a) * (v_a / (v_a - v_b)); half-wave j lies between
//     crossings j and j+1, with duration d_j, frequency 1 / (2 d_j) and
//     amplitude a_j, the largest |v| of its samples. Weighting each half-wave's
//     frequency by its amplitude and duration (each instant's frequency by the
//     instant's amplitude) gives
//       F = (sum_j a_j) / (2 * sum_j a_j * d_j),
//     each sum over the half-waves in order. A pure tone of frequency f gives
//     f to within the crossings' interpolation. (A Hilbert estimate from
//     emd::Instantaneous, <emd/Hilbert.h>, can be passed as Given frequencies.)
// A mode with fewer than two zero crossings (or none, for ZeroCrossings) has
// no frequency: where an estimated frequency is not positive, or its turns
// over the record, f * (x_{N-1} - x_0), are not finite, or an amplitude is
// not positive and finite, mode k is sifted without a mask (E_1(r_k)). A
// given frequency whose turns are not finite is refused (InvalidOption).
//
// Amplitudes: mask k's amplitude is amplitudes[k] (or amplitudes[0] for
// every mask, when one is given) times, by amplitudeScale,
//   Absolute: 1;
//   Signal: sigma(y), the population standard deviation of y (the mean, then
//     the root of the mean squared deviation, each sum in sample order, at
//     y's own scale, as the ensembles take it, emd/Ensemble.h);
//   Mode: the mean amplitude A of mode k of the first plain sifting (or, when
//     iterating, of the mode the previous iteration gave),
//     A = (sum_j a_j * d_j) / (sum_j d_j) over its half-waves as above: the
//     time-weighted mean of its half-waves' peaks. Deering and Kaiser suggest
//     a mask 1.6 times the amplitude of the mode it is to pull out.
//
// The decomposition. For k = 0 .. K-1, K the masks (the given frequencies'
// count; when estimated, `masks` or else every mode of the first plain
// sifting, at most as many as it has), the tests of Decompose come first:
// with `sifting.modes` set, no mode past it; otherwise none once r_k has at
// most `sifting.minExtrema` slope reversals, or k reaches `sifting.maxModes`.
// Then mode k is masked. The residue the masks leave is decomposed further
// by Decompose's own loop (at that residue's own scale, and with its residue
// test against it), so that `sifting.modes` or `sifting.maxModes` count every
// mode, masked or not.
//
// Scale. With FlatStep::Relative (the default) the work is done on y * 2^-e,
// 2^e <= max |y| < 2^(e+1), the masks' amplitudes scaled alike, and each
// mode multiplied back by 2^e; so MaskSift(c * y) is c times MaskSift(y) bit
// for bit for powers of two c that keep every value normal. With
// FlatStep::Absolute the work is done on y itself.
//
// Iterated masking (Fosso and Molinas 2017): mode k starts from the mask
// above (f, a); after sifting it, F' = frequencyFactor times its
// MeanFrequency (and, with amplitudeScale Mode, a' = amplitudes[k] times its
// mean amplitude) is taken.
// The mode is kept once |F' - f| <= tolerance * f, or after maxIterations
// siftings, or where F' or a' has no value (above); otherwise it is sifted
// again with (F', a'). Each mode's iterations and final mask are reported.
//
// Threads and determinism. The P phases of a mode are sifted on `threads`
// std::threads (by default one per core; more than P are not started), each
// in a sifting workspace of its own, and summed in phase order on the calling
// thread: every thread count gives the same bits. The first plain sifting and
// the plain modes after the masked ones run on the calling thread.
//
// Checks, before any work: y of at least 3 samples, all finite; x as
// Decompose checks it; the sifting options (CheckSiftOptions); the mask
// options, by CheckMaskOptions. A bad one throws InvalidOption (a
// std::invalid_argument) naming it: "frequencies[1] must be positive and
// finite, got -2.0", "amplitudes must have one value or one per mask (3), got 2".
//
// Progress: called on the calling thread after every phase sifting of a
// masked mode, after every pass of the plain modes after them, and after
// every mode, with the modes finished so far and the most the run can take
// (sifting.modes, or else sifting.maxModes); also after every pass of the
// first plain sifting, with 0 finished. False cancels (the call throws
// Cancelled once the siftings under way finish).
// Memory: one sifting workspace (about 92 bytes a sample) and one array of N
// values per thread, 4 arrays of N values, and with more than one thread up
// to 2 * threads arrays of sifted phases waiting to be summed, besides the
// result (and the first plain sifting's, while the masks are estimated).
//
// Cost: a masked mode with given masks costs P siftings of the signal plus
// a mask, and a few passes over N values besides (the masks' sines, the
// components, the sum): within 10 % of P plain siftings (bench/MethodsBench).
// Estimated masks cost one plain decomposition more, and iterated masking P
// siftings per iteration.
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

#include <cstddef>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

EMD_EXPORT_BEGIN

namespace emd {

// Where the mask frequencies come from.
enum class MaskFrequencies {
    Given,         // MaskOptions::frequencies
    ZeroCrossings, // the zero crossings of the first plain sifting's modes
    MeanFrequency, // their amplitude-weighted mean frequency, half-wave by half-wave
};

// What a mask's amplitude is relative to.
enum class MaskAmplitudes {
    Absolute, // amplitudes as they are, in the signal's units
    Signal,   // times the signal's standard deviation
    Mode,     // times the mean amplitude of the mode it masks
};

inline constexpr std::size_t kDefaultMaskPhases = 2;
inline constexpr double kDefaultMaskAmplitude = 1.6;
inline constexpr double kDefaultMaskTolerance = 0.01;
inline constexpr std::size_t kDefaultMaskIterations = 15;

struct MaskOptions {
    MaskFrequencies frequencySource = MaskFrequencies::MeanFrequency;
    // Given: one per masked mode, each positive and finite, in cycles per
    // unit of x; at least one. Otherwise it must be empty.
    std::vector<double> frequencies;
    // Every frequency estimated from a mode (of the first plain sifting, or
    // when iterating of the mode just sifted) is multiplied by this
    // (positive, finite). A mask at a mode's own frequency can keep two close
    // tones together; 1.3 to 1.5 keeps it above the faster one.
    double frequencyFactor = 1.0;
    // With estimated frequencies: how many modes are masked (at least 1);
    // none: every mode of the first plain sifting. With Given it must be
    // none.
    std::optional<std::size_t> masks;
    MaskAmplitudes amplitudeScale = MaskAmplitudes::Mode;
    // One value for every mask, or one per mask; each finite and 0 or more.
    std::vector<double> amplitudes = {kDefaultMaskAmplitude};
    std::size_t phases = kDefaultMaskPhases; // P, at least 2
    // At least 1; by default one per core. More than P are not started.
    std::optional<std::size_t> threads;
    SiftOptions sifting; // the rules of every sifting, and the mode limits
};

struct IteratedMaskOptions {
    MaskOptions masking;
    double tolerance = kDefaultMaskTolerance;           // finite, 0 or more
    std::size_t maxIterations = kDefaultMaskIterations; // at least 1
};

// The mask of one mode: what it was sifted with. A mode sifted without a
// mask has frequency and amplitude 0.
struct MaskFacts {
    double frequency;       // in cycles per unit of x
    double amplitude;       // in the signal's units
    std::size_t iterations; // siftings with a mask (1 unless iterated; 0 without a mask)
    std::size_t passes;     // sifting passes of the kept mode, summed over its phases
    double modeFrequency;   // the kept mode's own MeanFrequency (0 where it has none)
};

struct MaskedDecomposition {
    // The modes (fastest first) and the residue. Its facts are empty (a
    // masked mode is a mean of P siftings); its residueReversals are those
    // of the final residue.
    Decomposition decomposition;
    // One per masked mode, in order: modes 0 .. masks.size() - 1 are masked,
    // the rest plain.
    std::vector<MaskFacts> masks;
};

// The names each choice goes by ("given", "zero-crossings",
// "mean-frequency"; "absolute", "signal", "mode"), and the choice a name
// stands for; none for an unknown name.
std::string_view Name(MaskFrequencies source);
std::string_view Name(MaskAmplitudes scale);
std::optional<MaskFrequencies> MaskFrequenciesNamed(std::string_view name);
std::optional<MaskAmplitudes> MaskAmplitudesNamed(std::string_view name);

template <>
struct Names<MaskFrequencies> {
    static constexpr std::string_view type = "MaskFrequencies";
    static constexpr ChoiceName<MaskFrequencies> list[] = {{MaskFrequencies::Given, "given"},
                                                           {MaskFrequencies::ZeroCrossings, "zero-crossings"},
                                                           {MaskFrequencies::MeanFrequency, "mean-frequency"}};
};
template <>
struct Names<MaskAmplitudes> {
    static constexpr std::string_view type = "MaskAmplitudes";
    static constexpr ChoiceName<MaskAmplitudes> list[] = {
        {MaskAmplitudes::Absolute, "absolute"}, {MaskAmplitudes::Signal, "signal"}, {MaskAmplitudes::Mode, "mode"}};
};

namespace ranges {
bool PositiveFinite(const double& value); // "positive and finite"
bool AtLeastTwo(const std::size_t& value);  // "at least 2"
} // namespace ranges

// The options of MaskOptions that hold one value each, in the order the
// Python functions list their keywords (emd/OptionTable.h says what each
// column is for). The lists of values (frequencies, amplitudes), whose
// ranges depend on each other, the threads and the sifting rules
// (kSiftOptionTable) are checked beside them by CheckMaskOptions.
inline constexpr auto kMaskOptionTable = std::make_tuple(
    ChoiceRow(&MaskOptions::frequencySource, "frequencySource", "frequency_source",
              "where the mask frequencies come from: given, or estimated from the modes of a first plain "
              "sifting by their zero crossings or their mean frequency"),
    OptionRow<MaskOptions, double>{&MaskOptions::frequencyFactor, "frequencyFactor", "frequency_factor",
                                   "positive and finite", &ranges::PositiveFinite,
                                   "every frequency estimated from a mode is multiplied by this"},
    OptionRow<MaskOptions, std::optional<std::size_t>>{
        &MaskOptions::masks, "masks", "masks", "at least 1", &ranges::NoneOrAtLeastOne,
        "how many modes are masked, with estimated frequencies (None: every mode of the first plain sifting)"},
    ChoiceRow(&MaskOptions::amplitudeScale, "amplitudeScale", "amplitude_scale",
              "what the amplitudes are relative to: absolute, the signal's standard deviation or the mean "
              "amplitude of the mode masked"),
    OptionRow<MaskOptions, std::size_t>{&MaskOptions::phases, "phases", "phases", "at least 2", &ranges::AtLeastTwo,
                                        "the phases each mask is added at, spread evenly over the turn"});

// The options iterated masking adds, as kMaskOptionTable.
inline constexpr auto kIteratedMaskOptionTable = std::make_tuple(
    OptionRow<IteratedMaskOptions, double>{&IteratedMaskOptions::tolerance, "tolerance", "tolerance",
                                           "finite and 0 or more", &ranges::FiniteNotNegative,
                                           "a mode is kept once its mask frequency moves by at most this "
                                           "fraction of itself"},
    OptionRow<IteratedMaskOptions, std::size_t>{&IteratedMaskOptions::maxIterations, "maxIterations",
                                                "max_iterations", "at least 1", &ranges::AtLeastOne,
                                                "most siftings of one mode, each with its mask estimated again"});

// Throws InvalidOption naming the first option out of its range (the
// sifting options included, by their SiftOptions names after "sifting.").
void CheckMaskOptions(const MaskOptions& options);
void CheckMaskOptions(const IteratedMaskOptions& options);

MaskedDecomposition MaskSift(Span<const double> y, std::optional<Span<const double>> x = std::nullopt,
                             const MaskOptions& options = {}, const Progress& progress = {});
MaskedDecomposition IteratedMaskSift(Span<const double> y,
                                     std::optional<Span<const double>> x = std::nullopt,
                                     const IteratedMaskOptions& options = {},
                                     const Progress& progress = {});

// The estimates above, of one mode v at abscissae x (as many, at least 2):
// its zero-crossing frequency, its mean frequency F and its mean amplitude A;
// 0 where there is none (fewer than one or two crossings).
double ZeroCrossingFrequency(Span<const double> v, Span<const double> x);
double MeanFrequency(Span<const double> v, Span<const double> x);
double MeanAmplitude(Span<const double> v, Span<const double> x);

// Many signals at once, each exactly as MaskSift or IteratedMaskSift gives
// it alone, on the batch's threads (options.threads is not used: each signal
// sifts its phases on one thread). x, if given, serves every signal, which
// must then have its length. Checks name the signal ("signal 3: ...");
// progress counts signals, in order, on the calling thread.
std::vector<MaskedDecomposition> MaskSiftMany(Span<const Span<const double>> signals,
                                              std::optional<Span<const double>> x,
                                              const MaskOptions& options,
                                              const BatchOptions& batch = {},
                                              const Progress& progress = {});
std::vector<MaskedDecomposition> IteratedMaskSiftMany(Span<const Span<const double>> signals,
                                                      std::optional<Span<const double>> x,
                                                      const IteratedMaskOptions& options,
                                                      const BatchOptions& batch = {},
                                                      const Progress& progress = {});

} // namespace emd

EMD_EXPORT_END
