// How good a decomposition is, in numbers: a row of facts per mode, the
// orthogonality index of the modes, and the white-noise significance test of
// Wu and Huang (2004). For C++ programs; link emd::diagnostics (which brings
// emd::spectral, and so FFTW, for the instantaneous frequency).
//
// Any number of threads may call these functions at once: they keep nothing
// between calls and only read their arguments; the Fourier plans they
// share are guarded (emd/Hilbert.h).
#pragma once

#include <emd/Decomposition.h>
#include <emd/Export.h>
#include <emd/Hilbert.h>
#include <emd/Options.h>
#include <emd/Span.h>

#include <cstddef>
#include <optional>
#include <vector>

EMD_EXPORT_BEGIN

namespace emd {

// ---------------------------------------------------------------------------
// One row per mode.
//
// Words used below, for a mode c of N samples at abscissae x (0, 1, ..., N-1
// without x):
// - the signal s is the modes and the residue added back at every sample,
//   from the residue and the slowest mode up to the fastest:
//   s = c_0 + (c_1 + (... + (c_{K-1} + r))), which undoes the subtraction
//   that made the residue;
// - maxima and minima are the interior extrema that the sifting's own rule
//   finds (FindExtrema of emd/Envelopes.h, with the plateau rule and the
//   flat-step limit of DiagnosticsOptions::envelopes, the limit scaled to
//   the mode's own magnitude for FlatStep::Relative);
// - zero crossings are counted as the S-number rule counts them: sign changes
//   between successive samples that are not zero, a zero sample skipped. The
//   crossing between such samples i and j (v_i and v_j of opposite signs) is
//   placed on the chord, at t = x_i + (x_j - x_i) * v_i / (v_i - v_j).

// A mode is "not an IMF" when its mean envelope holds more than this share
// of its energy (see ModeDiagnostics::meanEnvelopeRatio). Under the default
// energy-ratio rule a mode's last pass took out less than 0.0015 of its
// energy; 0.05 marks modes whose envelopes are plainly not symmetric about 0.
inline constexpr double kDefaultMeanEnvelopeLimit = 0.05;

struct DiagnosticsOptions {
    // The rules the modes were sifted with. Only the envelope rules play a
    // part (ends, spline, flatStep, plateaus): they draw each mode's mean
    // envelope and find its extrema as its sifting did.
    SiftOptions envelopes;
    // Above this, meanEnvelopeRatio marks a mode as not an IMF. Not negative.
    double meanEnvelopeLimit = kDefaultMeanEnvelopeLimit;
    // Whether to draw each mode's envelopes for meanEnvelopeRatio, which
    // costs about what one sifting pass over the mode did; without them the
    // ratio is 0 and notImf rests on the counts alone.
    bool meanEnvelope = true;
    // Whether to compute instantaneousFrequency, which takes the time of
    // Instantaneous on every mode; without it the field is 0.
    bool instantaneousFrequency = true;
    // How the instantaneous frequency is computed. The direct quadrature by
    // default: it is local, so the record's ends disturb only the first and
    // last oscillation (the Hilbert transform's wrap-around moves the mean of
    // a pure tone of a few tens of cycles by a few per cent). It costs about
    // what sifting the modes did; FrequencyMethod::Hilbert less than half.
    FrequencyMethod method = FrequencyMethod::DirectQuadrature;
    // Threads the modes are shared among, each mode's row (and instantaneous
    // attributes) computed whole by one of them: the same bits for any count.
    // At least 1; by default one per core. More than the modes are not
    // started.
    std::optional<std::size_t> threads;
};

struct ModeDiagnostics {
    // Mean frequency from the zero crossings, in cycles per unit of x (per
    // sample without x). With Z crossings, the first at t_first and the last
    // at t_last: (Z - 1) / (2 (t_last - t_first)) when Z >= 2 and
    // t_last > t_first; otherwise Z / (2 (x[N-1] - x[0])), the crossings the
    // whole record holds, or 0 for a single sample.
    double zeroCrossingFrequency = 0.0;
    // The amplitude-weighted mean of the instantaneous frequency (a, f of
    // Instantaneous by DiagnosticsOptions::method):
    // sum a[i] f[i] / sum a[i] over the samples whose f is finite, in
    // sample order; 0 where that sum of amplitudes is 0 (a mode of zeros, a
    // single sample), or when not asked for.
    double instantaneousFrequency = 0.0;
    // sum c^2 / sum s^2: the mode's share of the signal's energy (0 for a
    // signal of zeros). The shares add up to 1 only for orthogonal modes.
    double energyShare = 0.0;
    std::size_t maxima = 0;
    std::size_t minima = 0;
    std::size_t zeroCrossings = 0;
    // sum m^2 / sum c^2, m = (U + L) / 2 the mean of the mode's envelopes
    // (SiftingEnvelopes of emd/Envelopes.h under DiagnosticsOptions::
    // envelopes): the share of the mode's energy that one more sifting pass
    // would take out. 0 for a mode of zeros, or when not asked for.
    double meanEnvelopeRatio = 0.0;
    // From Decomposition::facts: none for an ensemble's modes.
    std::optional<std::size_t> passes;
    std::optional<double> ratio;

    // Flags. A value of the mode is not finite: the numbers above that are
    // computed from its values are then NaN, the counts 0, and the other
    // flags false.
    bool notFinite = false;
    // max |c| > max |s|: the mode swings wider than the signal it came from.
    bool largerThanSignal = false;
    // |maxima + minima - zeroCrossings| > 1, or meanEnvelopeRatio above
    // DiagnosticsOptions::meanEnvelopeLimit: Huang et al.'s two conditions.
    bool notImf = false;

    std::size_t Extrema() const { return maxima + minima; }
};

// A row per mode, in the order of the modes. x holds the modes' abscissae (N
// finite, strictly increasing values; uniformly spaced as Instantaneous asks,
// when the instantaneous frequency is asked for), or none for 0, 1, ..., N-1.
// Numbers that need the signal (energyShare, largerThanSignal) are NaN and
// false when the signal has a value that is not finite.
//
// Reads the decomposition and x; keeps no pointer to either. Throws
// std::invalid_argument, before any work, naming the argument: modes or
// residue of the wrong size, x of another length, not finite or not strictly
// increasing (or not uniform, for the instantaneous frequency), an option out
// of range. Each thread works in about 40 bytes per sample (the envelopes,
// the extrema), besides the signal (8 bytes per sample) and the instantaneous
// attributes (24 bytes per sample and mode, and Instantaneous' own).
std::vector<ModeDiagnostics> Diagnose(const Decomposition& decomposition,
                                      std::optional<Span<const double>> x = std::nullopt,
                                      const DiagnosticsOptions& options = {});
// The same for modes held row after row (samples values each) beside their
// residue (samples values); the rows have no passes or ratio.
std::vector<ModeDiagnostics> Diagnose(Span<const double> modes, std::size_t samples,
                                      Span<const double> residue,
                                      std::optional<Span<const double>> x = std::nullopt,
                                      const DiagnosticsOptions& options = {});

// ---------------------------------------------------------------------------
// The orthogonality index (Huang et al. 1998, "The empirical mode
// decomposition and the Hilbert spectrum...", section 6). For components
// C_1 .. C_n of N samples, their sum X(t) = sum_j C_j(t) (added in row
// order), and G_jk = sum_t C_j(t) C_k(t):
//   overall   IO    = sum_{j != k} G_jk / sum_t X(t)^2,
//                     0 when sum_t X(t)^2 = 0;
//   pairwise  IO_jk = G_jk / (G_jj + G_kk) for j != k,
//                     0 when G_jj + G_kk = 0; IO_jj = 0.
// Since sum_t X^2 = sum_j G_jj + sum_{j != k} G_jk, IO is the share of the
// signal's energy that the cross terms carry: 0 for orthogonal components.
// IO_jk lies within [-1/2, 1/2]. Every sum runs over the samples in order,
// in doubles, with every value first multiplied by the same power of two (an
// exact step), so that the sums cannot overflow for any finite values.
struct Orthogonality {
    double overall = 0.0;
    std::size_t components = 0;
    std::vector<double> pairwise; // components rows of components values

    double Pairwise(std::size_t j, std::size_t k) const { return pairwise[j * components + k]; }
};

// The components (modes, and a residue if wanted) held row after row,
// samples values each.
Orthogonality OrthogonalityIndex(Span<const double> modes, std::size_t samples);
// The modes of a decomposition and, as the last component, its residue (as
// Huang et al. count it: n modes and the residue, n + 1 components).
Orthogonality OrthogonalityIndex(const Decomposition& decomposition);
// The same for modes held row after row (samples values each) beside their
// residue (samples values).
Orthogonality OrthogonalityIndex(Span<const double> modes, std::size_t samples, Span<const double> residue);
// Each throws std::invalid_argument naming the argument for no component or
// no sample, a size not a whole number of rows, a residue of another length,
// or a value that is not finite.

// ---------------------------------------------------------------------------
// The white-noise significance test (Wu and Huang 2004, "A study of the
// characteristics of white noise using the empirical mode decomposition
// method", Proc. R. Soc. Lond. A 460). For mode k of N samples:
//   energy        E_k = (1/N) sum_t c_k(t)^2 (Wu and Huang's energy density);
//   mean period   T_k = N / max(M_k, 1) samples, M_k its interior maxima.
// Wu and Huang found that sifting white noise is a dyadic filter bank whose
// modes keep E_k T_k = C, one constant: ln E_k = ln C - ln T_k. E_k is
// distributed as (C / T_k) chi^2_v / v, a chi-squared variable of
// v = N / T_k degrees of freedom (the mode's independent samples), whose
// logarithm spreads about that line with standard deviation sqrt(2 / v) =
// sqrt(2 / N) T_k^(1/2) for large v (their energy-density spread function),
// and the lines
//   ln E = ln C - ln T +- z sqrt(2 / N) exp(ln T / 2)
// hold the share `level` of white-noise modes, z = Phi^-1((1 + level) / 2),
// Phi the standard normal distribution.
//
// Here the noise level C is set by the first (fastest) mode, which the test
// takes to be noise: C = E_0 T_0 / kFirstModeExcess. Two terms are added to
// the spread, so that the band holds what it says for this library's modes
// at every N:
//   the spread of ln E_0 itself, sqrt(2 / N) T_0^(1/2), which C inherits;
//   kWhiteNoiseModelSpread, how far E_k T_k of white-noise modes scatter
//   about one constant.
// For mode k >= 1:
//   expected  E*_k = C / T_k,
//   band      E*_k exp(-+ w_k),  w_k = z sqrt((2 / N) (T_k + T_0) + delta^2),
//   delta = kWhiteNoiseModelSpread,
//   significant when E_k lies above the band.
// Mode 0 is the noise reference: expected E_0 itself, the band about it with
// T_k = T_0, and never significant.
//
// The first mode of white noise carries more energy than the line through the
// others gives it: E_0 T_0 / (E_k T_k) measured 1.21 to 1.36 over the stop
// rules, the end rules and 1024 to 16384 samples (30 records each; 1.30 for
// the defaults), hence kFirstModeExcess. The products E_k T_k of the modes
// after it scatter by about 0.05 to 0.07 in their logarithm from mode to mode
// and record to record, hence kWhiteNoiseModelSpread; without it the band
// narrows with N below what sifting holds to, and at 65536 samples holds 72 %
// of white-noise modes at level 0.95 instead of 93 % (92 to 96 % from 1024 to
// 65536 samples with it).
inline constexpr double kFirstModeExcess = 1.3;
inline constexpr double kWhiteNoiseModelSpread = 0.07;
inline constexpr double kDefaultSignificanceLevel = 0.95;

struct SignificanceOptions {
    // The share of white-noise modes the band holds: 0 < level < 1.
    double level = kDefaultSignificanceLevel;
    // The rules the modes were sifted with: the plateau rule and the flat-step
    // limit find the maxima (as ModeDiagnostics::maxima).
    SiftOptions envelopes;
};

// A band's limits, energies per sample as E_k.
struct NoiseBand {
    double expected = 0.0;
    double lower = 0.0;
    double upper = 0.0;
};

struct ModeSignificance {
    double energy = 0.0;     // E_k
    double meanPeriod = 0.0; // T_k, in samples
    NoiseBand band;
    bool significant = false;
};

struct WhiteNoiseTest {
    std::size_t samples = 0;    // N
    double level = 0.0;
    double quantile = 0.0;      // z
    double noiseConstant = 0.0; // C
    double referencePeriod = 0.0; // T_0
    std::vector<ModeSignificance> modes;

    // The band a mode of mean period T (samples, > 0) after the first would
    // have: the confidence lines of an energy-period plot.
    NoiseBand BandAt(double period) const;
};

// Throws std::invalid_argument naming the argument, before any work: no mode
// or no sample, a size not a whole number of rows, a value that is not
// finite, a level outside (0, 1), a first mode with no energy (it can set no
// noise level), or energies beyond the largest double (values above about
// 1e154).
WhiteNoiseTest WhiteNoiseSignificance(Span<const double> modes, std::size_t samples,
                                      const SignificanceOptions& options = {});
WhiteNoiseTest WhiteNoiseSignificance(const Decomposition& decomposition,
                                      const SignificanceOptions& options = {});

// Every function here reads its arguments only, keeps no pointer to them,
// and may be called from any number of threads at once.

} // namespace emd

EMD_EXPORT_END
