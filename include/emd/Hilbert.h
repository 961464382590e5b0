// Instantaneous amplitude, phase and frequency of the modes of a
// decomposition: the Hilbert half of the Hilbert-Huang transform, for C++
// programs. Link emd::spectral.
#pragma once

#include <emd/Decomposition.h>
#include <emd/Export.h>
#include <emd/OptionTable.h>
#include <emd/Span.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace emd {

namespace detail {
struct InstantaneousSlots;
} // namespace detail

EMD_EXPORT_BEGIN

// How a mode v (N samples at a uniform step h) becomes an amplitude a and an
// unwrapped phase phi, so that v = a cos(phi) where the mode is a clean
// oscillation.
//
// Hilbert: the analytic signal z = v + i H[v], H the discrete Hilbert
//   transform of the N samples: the DFT of v, times -i for the positive
//   frequencies 0 < k < N/2, times +i for the negative ones, 0 at k = 0 and
//   (N even) at k = N/2, transformed back. That is the one-sided mask (keep DC
//   and Nyquist, double the positive frequencies, drop the negative ones)
//   applied to the DFT, whose real part is v itself: here it is v exactly.
//   a = |z|, phi = arg z.
// NormalizedHilbert (Huang et al. 2009, "On instantaneous frequency",
//   Advances in Adaptive Data Analysis 1(2)): the empirical AM-FM split of v
//   (below) into v = a F, F a carrier of unit amplitude, then
//   phi = arg(F + i H[F]); a is the product of the envelopes.
// DirectQuadrature (same paper): the same split, then phi = arg(F + i q) with
//   the quadrature q = -sign(F') sqrt(1 - F^2) (F clamped to [-1, 1]; F' by
//   central differences, one-sided at the ends; q >= 0 where F' = 0), the
//   sign that makes phi increase when F = cos(phi) and phi does.
//
// The empirical AM-FM split. The envelope of |v| is a natural cubic spline
// through its crests: a local maximum of |v| is moved to the crest of the
// sinusoid through it and the samples beside it, two equal samples to the
// crest halfway between them, so that a sampled wave's envelope is its
// amplitude and not that of its highest sample. At each end the spline is
// held at the larger of the end sample's magnitude and the nearest crest;
// without any crest inside, the envelope is the largest magnitude. v is
// divided by its envelope, the quotient again by its own, and so on, for at
// most kNormalizationRounds rounds, until the envelope is within
// kNormalizationTolerance of 1 at every sample; F is the last quotient and a
// the product of the envelopes (a F = v to rounding; where the iteration
// stops short, |F| may exceed 1 a little). A spline can dip far below the
// record between very unequal crests, to 0 and below: each round holds it at
// half the sample's magnitude at least, so that the amplitude cannot blow up
// there; a zero sample where the spline is not positive keeps F = 0 with
// amplitude 0.
enum class FrequencyMethod { Hilbert, NormalizedHilbert, DirectQuadrature };

// The names each method goes by (Name(method) and
// ChoiceNamed<FrequencyMethod>(name), emd/OptionTable.h): Python's and the
// Explorer's.
template <>
struct Names<FrequencyMethod> {
    static constexpr std::string_view type = "FrequencyMethod";
    static constexpr ChoiceName<FrequencyMethod> list[] = {{FrequencyMethod::Hilbert, "hilbert"},
                                                           {FrequencyMethod::NormalizedHilbert, "nht"},
                                                           {FrequencyMethod::DirectQuadrature, "quadrature"}};
};

inline constexpr std::size_t kNormalizationRounds = 10;
inline constexpr double kNormalizationTolerance = 1e-6;

// How closely x must be uniform: every step x[i] - x[i-1] within
// kUniformStepTolerance times the mean step h = (x[N-1] - x[0]) / (N - 1), plus
// 4 units of rounding of the largest |x|, so that abscissae that are uniform
// up to their own rounding pass.
inline constexpr double kUniformStepTolerance = 1e-6;

struct InstantaneousOptions {
    FrequencyMethod method = FrequencyMethod::Hilbert;
    // Threads the modes are shared among, each mode computed whole by one of
    // them: the result is the same bits for any count. At least 1; by
    // default one per core. More than the modes are not started.
    std::optional<std::size_t> threads;
};

// amplitude, phase and frequency: modeCount rows of N values each, in the
// order of the modes, row after row as Decomposition::modes.
struct InstantaneousResult {
    std::size_t samples = 0;
    std::size_t modeCount = 0;
    std::vector<double> amplitude;
    std::vector<double> phase;     // radians, unwrapped
    std::vector<double> frequency; // cycles per unit of x

    Span<const double> Amplitude(std::size_t k) const { return Row(amplitude, k); }
    Span<const double> Phase(std::size_t k) const { return Row(phase, k); }
    Span<const double> Frequency(std::size_t k) const { return Row(frequency, k); }

private:
    Span<const double> Row(const std::vector<double>& values, std::size_t k) const
    {
        return {values.data() + k * samples, samples};
    }
};

// The instantaneous attributes of each mode. `modes` holds the modes row
// after row, `samples` values each (modes.size() a multiple of it); x their
// common abscissae, or none for 0, 1, ..., N-1.
//
// Phase: arg of the analytic (or quadrature) signal, unwrapped: where it
// steps by more than pi from one sample to the next, whole turns are added so
// that it steps by at most pi. It starts within [-pi, pi].
// Frequency: f[i] = (phi[i+1] - phi[i-1]) / (2 pi (2 h)) inside,
// (phi[1] - phi[0]) / (2 pi h) and (phi[N-1] - phi[N-2]) / (2 pi h) at the
// ends, h the mean step of x: cycles per unit of x (per sample without x).
// It is NaN for a single sample. It is negative wherever the phase runs
// backwards: where a mode is not one oscillation (a riding wave, two scales
// mixed), near its zeros of amplitude, and at the ends, where the one-sided
// differences and, for Hilbert and NormalizedHilbert, the transform's
// wrap-around (the DFT takes the record as periodic) disturb the first and
// last few oscillations. A step of
// exactly pi (a wave at the Nyquist frequency) cannot tell its direction.
//
// Reads the modes and x, writes nothing the caller owns and keeps no pointer
// to either. Throws std::invalid_argument, before any work, naming the
// argument: no mode or no sample; modes.size() not a multiple of samples; a
// mode value that is not finite (with its mode and index); x of another
// length, not finite, not strictly increasing or not uniform (see
// kUniformStepTolerance).
// A mode near the top of the doubles is worked at a scale a power of two
// below its own, which changes no bit of its phase and frequency; where its
// amplitude itself is beyond the doubles (the envelope of a mode can stand
// above the mode's largest value), throws Overflow naming the first such
// mode, after the work.
//
// Phase: atan2 of the quadrature and the mode, computed by the library
// itself to within 0.8 units in the last place (at least one of the two
// doubles around the true angle), the same bits on every machine; see
// engine/core/Arctangent.h.
//
// Besides the result (24 bytes per sample and mode), each thread works in 8
// bytes per sample for Hilbert (the half spectrum; the phase row holds the
// quadrature on the way), 8 more where a mode's row or its phase row does not
// start on a 16-byte boundary, about 40 for NormalizedHilbert and 32 for
// DirectQuadrature, and FFTW's plans in buffers of their own (10 MB at a
// million samples: 10 modes of a million samples took 18 MB above the
// modes and the result on one thread, 26 MB on two).
// Results are the same bits for any thread count, from any thread, with or
// without a workspace. On another machine FFTW may run other SIMD code, so
// the Hilbert transform may differ in its last bits: the tests bound the
// transform at 1e-12 of the largest value against a direct O(N^2) DFT. FFTW
// plans are made with FFTW_ESTIMATE, under a lock, and kept for the four
// lengths used last. The library calls fftw_make_planner_thread_safe before
// its first plan, so that another user of FFTW in the same process may plan
// and run its own transforms on any thread at the same time (FFTW's planner
// then serialises every caller). A process that gives FFTW wisdom from a more patient
// planner (FFTW_MEASURE) may get another plan, and so other last bits, for
// the lengths it covers. Any N is O(N log N), primes included (FFTW), though
// a length with a large prime factor costs several times as much as a length
// of small factors.
InstantaneousResult Instantaneous(Span<const double> modes, std::size_t samples,
                                  std::optional<Span<const double>> x = std::nullopt,
                                  const InstantaneousOptions& options = {});
InstantaneousResult Instantaneous(const Decomposition& decomposition,
                                  std::optional<Span<const double>> x = std::nullopt,
                                  const InstantaneousOptions& options = {});

// The working memory of the attributes, for a caller that takes those of
// many records: each thread's arrays (and a hold on the FFTW plans) are made
// by the first call and used again by the calls after it while the length
// and the method stay the same; another length or method replaces them.
// It changes no result. One call at a time: calls that share a workspace
// must not overlap, while calls with workspaces of their own (or none) may
// run on any threads at once. Moving it moves its memory.
class InstantaneousWorkspace {
public:
    InstantaneousWorkspace();
    ~InstantaneousWorkspace();
    InstantaneousWorkspace(InstantaneousWorkspace&&) noexcept;
    InstantaneousWorkspace& operator=(InstantaneousWorkspace&&) noexcept;

private:
    friend struct detail::InstantaneousSlots;
    std::unique_ptr<detail::InstantaneousSlots> slots_;
};

// Where InstantaneousInto writes: for modeCount modes of N samples,
// modeCount * N values in each array, row after row as Decomposition::modes.
// The three arrays must not overlap each other or the modes.
struct InstantaneousRows {
    Span<double> amplitude;
    Span<double> phase;     // radians, unwrapped
    Span<double> frequency; // cycles per unit of x
};

// Instantaneous, written straight into the caller's arrays, each value once
// (the phase rows hold each mode's quadrature on the way), with the
// workspace's memory: for results kept in arrays of the caller's own (numpy
// arrays, memory mapped files, a buffer used again and again), without a
// copy and without fresh memory for every call. The same values, bit for
// bit. Where the system allows (Linux), the arrays' pages are first mapped
// in one call, and their whole 2 MiB pages advised to be huge pages, since
// arrays of megabytes that are new to the process otherwise cost more to
// fault in, page by page, than to fill; no value the caller sees changes.
// Throws as Instantaneous, and std::invalid_argument naming `out` for arrays
// of another size, before any work; on any other exception the arrays may
// hold part of the results.
void InstantaneousInto(Span<const double> modes, std::size_t samples,
                       std::optional<Span<const double>> x, const InstantaneousRows& out,
                       InstantaneousWorkspace& workspace, const InstantaneousOptions& options = {});

// Instantaneous with the workspace's memory.
InstantaneousResult Instantaneous(Span<const double> modes, std::size_t samples,
                                  std::optional<Span<const double>> x,
                                  const InstantaneousOptions& options,
                                  InstantaneousWorkspace& workspace);

} // namespace emd

EMD_EXPORT_END
