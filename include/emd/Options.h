// How a signal is sifted into modes: every rule of the sifting, the defaults
// every face of the library shares (the C++ functions, the ensembles, the
// Python module), and the named presets.
//
// The presets, the names and the option tables are constants that any
// thread may read at any time.
#pragma once

#include <emd/Export.h>
#include <emd/OptionTable.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

EMD_EXPORT_BEGIN

namespace emd {

// Stop taking modes once the residue has at most this many slope reversals.
inline constexpr std::int64_t kDefaultMinExtrema = 2;
// The energy-ratio rule's threshold.
inline constexpr double kDefaultThreshold = 0.0015;
// The standard-deviation rule's threshold (Huang et al. suggest 0.2 to 0.3).
inline constexpr double kDefaultSd = 0.2;
// The S-number rule's S (Huang, Wu, Long et al. found 4 to 8 best).
inline constexpr std::size_t kDefaultSNumber = 4;
// Passes of the fixed-pass rule.
inline constexpr std::size_t kDefaultFixedPasses = 10;
// Rilling, Flandrin and Goncalves' thresholds and fraction.
inline constexpr double kDefaultRillingTheta1 = 0.05;
inline constexpr double kDefaultRillingTheta2 = 0.5;
inline constexpr double kDefaultRillingAlpha = 0.05;
// Most modes one decomposition takes.
inline constexpr std::size_t kDefaultMaxModes = 100;
// The residue's root mean square, relative to the signal's, below which no
// further mode is taken: the rounding noise a decomposition leaves stays
// below 1e-15 of the signal, and any component 100 times that is kept.
inline constexpr double kDefaultResidueTolerance = 1e-13;
// Most sifting passes one mode takes.
inline constexpr std::size_t kDefaultMaxPasses = 101;
// The flat-step limit: a step smaller than this in absolute value (or this
// times a power of two of the signal's scale, see FlatStep) is nearly flat.
inline constexpr double kFlatStepLimit = 1e-20;

// The words below are used throughout.
//
// A sifting pass. Each mode is sifted out of what the modes before it left,
// h_0. Pass p (p = 1, 2, ...) finds the maxima and minima of h_{p-1}, draws
// the upper envelope U_p through the maxima and the lower envelope L_p
// through the minima, and subtracts their mean m_p = (U_p + L_p) * 0.5:
// h_p = h_{p-1} - m_p. A mode's passes are its subtractions. Every sum below
// runs over the samples in order, in doubles; where one of a pass's sums
// overflows (amplitudes above about 1e154), all of them are summed again with
// every value multiplied by 2^-600 before it is squared, so that the ratios
// mean what they say at any amplitude (the pass having written h_p over
// h_{p-1}, the values of h_{p-1} are then taken as h_p + m_p).
//
// Slope reversals of a signal: the number of times the slope sign of its
// steps (+1 for a step whose difference is above 0, -1 otherwise) turns, or,
// with Plateaus::Centre, the number of extrema that rule finds.

// When a mode is finished. Whatever the rule, a mode also ends after
// maxPasses passes, and after a pass whose component had no energy at all
// (sum h_{p-1}^2 == 0: nothing to sift).
enum class StopRule {
    // After pass p, with r_p = sum m_p^2 / sum h_{p-1}^2: the mode is h_p
    // once r_p < threshold. May stop after pass 1. (The window's rule.)
    EnergyRatio,
    // Cauchy's criterion as Huang et al. (1998) use it: after pass p, with
    // SD_p = sum (h_{p-1} - h_p)^2 / sum h_{p-1}^2, the mode is h_p once
    // SD_p < sd. May stop after pass 1.
    StandardDeviation,
    // The S-number (Huang, Wu, Long et al., 2003), counted as libeemd counts
    // it. Pass p first counts the interior maxima M_p and minima m_p of
    // h_{p-1} (the knots the extremum rule finds, the ends not included) and
    // its zero crossings z_p (sign changes between successive samples that
    // are not zero, a zero or NaN sample being skipped). A counter c starts
    // at 0; from pass 2 on it goes up by one when
    // |M_p - M_{p-1}| + |m_p - m_{p-1}| + |z_p - z_{p-1}| <= 1 and returns to
    // 0 otherwise. When c >= sNumber and |M_p + m_p - z_p| <= 1, the mode is
    // h_{p-1}: that pass subtracts nothing. May stop at pass sNumber + 1,
    // after sNumber passes.
    SNumber,
    // The mode is h_F, F = fixedPasses (or maxPasses, if smaller).
    FixedPasses,
    // Rilling, Flandrin and Goncalves (2003): after pass p, with the amplitude
    // a = (U_p - L_p) * 0.5 at each interior sample (1 to N-2), a sample is
    // quiet at theta when |m_p| < theta * a. The mode is h_p once every
    // interior sample is quiet at theta2 and the samples not quiet at theta1
    // are at most alpha * (N - 2). The end samples are left out, since
    // pinned or extrapolated ends make both envelopes meet there. May stop
    // after pass 1.
    Rilling,
};

// How the envelopes meet the ends of the record.
enum class Ends {
    // Both end samples are knots of both envelopes, with their own values:
    // at the ends each envelope is the signal itself. (The window's rule.)
    Pinned,
    // Rilling and Flandrin's mirror. At the start (the end is its mirror
    // image): let e be the first interior extremum (a maximum on a tie) and f
    // the first of the other kind. Unless the first sample lies beyond f
    // (below a first minimum f, above a first maximum f), the axis is e:
    // e's kind gets the reflections of its second and third extrema, the
    // other kind those of its first and second. If that leaves either kind
    // with no reflected knot at or before the first sample, or the first
    // sample lies beyond f, the axis is the first sample instead: e's kind
    // gets the reflections of its first and second extrema, the other kind
    // the reflection of its first and the first sample itself. A knot
    // (x_j, y_j) reflects about x_s to (x_s - (x_j - x_s), y_j). So each
    // envelope has knots past both ends. A knot the mirror adds is left out
    // unless its abscissa is finite and lies strictly beyond the knot inward
    // of it (the envelope's first extremum from that end, then the knot
    // added before it): where the sample rule puts a maximum and a minimum
    // on one sample, e's reflection of f would fall on f itself, and
    // rounding can bring two reflections together; either would give the
    // spline an interval of no width. The tests above count the knots kept.
    // Where either kind has no interior extremum, both envelopes are pinned
    // at that end.
    Mirror,
    // Wu and Huang (2009): both end samples are knots of both envelopes. An
    // envelope with at least two interior knots takes at each end the value
    // of the straight line through the two interior knots nearest that end,
    // y_a + ((y_b - y_a) / (x_b - x_a)) * (x_end - x_a), a the nearer, where
    // that is above the sample (upper envelope) or below it (lower); the end
    // sample's own value otherwise.
    Extrapolate,
};

// The spline drawn through an envelope's knots. Either way, a spline through
// 2 knots is the straight line through them.
enum class EnvelopeSpline {
    // Zero second derivative at the first and the last knot. (The window's.)
    Natural,
    // A continuous third derivative at the second and the next-to-last knot
    // (as MATLAB's spline, scipy's CubicSpline and libeemd draw it). With the
    // widths h0, h1 of the first two intervals, the second derivative at the
    // first knot is M0 = M1 - (h0 / h1) * (M2 - M1), which makes the first row
    // of the system (2 + h0 / h1) * M1 + ((h1 - h0) / h1) * M2 = rhs; the
    // last knot and row likewise, with the widths counted from the end.
    // Through 3 knots it is the parabola through them: second derivative
    // 2 * ((s1 - s0) / (h0 + h1)), s0 and s1 the two intervals' slopes.
    NotAKnot,
};

// What a nearly flat step is compared with (see Plateaus::Sample).
enum class FlatStep {
    // kFlatStepLimit itself, whatever the signal's scale. (The window's.)
    Absolute,
    // kFlatStepLimit times 2^e, where 2^e <= max |y| < 2^(e+1) for the
    // largest finite magnitude of the signal decomposed. The signal is
    // sifted at that scale: y * 2^-e, each mode and the residue multiplied
    // back by 2^e (exact steps, which change no bit unless a value is below
    // the normal range). So decomposing c * y gives c times the
    // decomposition of y, bit for bit, for every power of two c that keeps
    // the values in the normal range.
    Relative,
};

// Where the extremum of a flat run is, and which steps are flat.
enum class Plateaus {
    // The window's rule. A step whose difference is 0 or undefined counts as
    // falling; a knot is a sample where the slope sign turns; a knot that
    // ends a run of f nearly flat steps (|d| below the flat-step limit, or
    // undefined; the first step only when its two samples are equal) moves
    // back to sample j - floor(f / 2), and is dropped unless it comes after
    // the previous knot of its kind.
    Sample,
    // libeemd's rule. A step rises when d > 0, falls when d < 0, and is flat
    // otherwise; flat steps keep the slope before them. A fall after a rise
    // marks a maximum, a rise after a fall a minimum, at the centre of the
    // flat run between them: abscissa (x_a + x_j) * 0.5 for the run of
    // samples a to j (between two samples when the run has an odd number of
    // steps), value v_j. The flat-step limit does not apply.
    Centre,
};

// Rilling, Flandrin and Goncalves' parameters: 0 <= theta1 <= theta2, both
// finite, and 0 <= alpha <= 1.
struct RillingThresholds {
    double theta1 = kDefaultRillingTheta1;
    double theta2 = kDefaultRillingTheta2;
    double alpha = kDefaultRillingAlpha;
};

// The rules of one decomposition; the defaults are the library's (Decompose,
// the ensembles' members, the Python module). Modes are taken while the
// residue has more than minExtrema slope reversals and is not negligible
// against the signal (residueTolerance), at most maxModes of them, or, when
// `modes` is given, exactly that many, each sifted out of what the modes
// before it left, whatever its reversals and size.
//
// The residue test: with 2^s <= max |y| < 2^(s+1) over the signal y that the
// decomposition was given (its finite values), no further mode is taken once
//   E(r) < (residueTolerance * residueTolerance) * E(y),
// r the residue, where E(v) sums (v_i * 2^-s)^2 (the values scaled exactly,
// so that the sums cannot overflow) in four partial sums e_k over the
// samples i = k (mod 4), each in sample order, as (e_0 + e_1) + (e_2 + e_3):
// once the residue's root mean square is below residueTolerance times the
// signal's. 0 turns the test off.
struct SiftOptions {
    StopRule stop = StopRule::EnergyRatio;
    double threshold = kDefaultThreshold;           // EnergyRatio: >= 0, not NaN
    double sd = kDefaultSd;                         // StandardDeviation: >= 0, not NaN
    std::size_t sNumber = kDefaultSNumber;          // SNumber: at least 1
    std::size_t fixedPasses = kDefaultFixedPasses;  // FixedPasses: at least 1
    RillingThresholds rilling;                      // Rilling
    std::size_t maxPasses = kDefaultMaxPasses;      // at least 1
    // Any value: below 0 the reversal count never ends the decomposition.
    std::int64_t minExtrema = kDefaultMinExtrema;
    std::size_t maxModes = kDefaultMaxModes;        // at least 1
    double residueTolerance = kDefaultResidueTolerance; // finite, >= 0; 0: off
    std::optional<std::size_t> modes;               // at least 1
    Ends ends = Ends::Mirror;
    EnvelopeSpline spline = EnvelopeSpline::Natural;
    FlatStep flatStep = FlatStep::Relative;
    Plateaus plateaus = Plateaus::Sample;
};

// The desktop window's rules, which HHT keeps: energy ratio below 0.0015,
// at most 101 passes and 100 modes, 2 reversals, no residue test, pinned
// ends, natural splines, the absolute flat-step limit and the sample rule for
// plateaus.
SiftOptions WindowOptions();

// libeemd's conventions for a signal of n samples: S-number 4, at most 50
// passes, extrapolated ends, not-a-knot envelopes, extrema of flat runs at
// their centre, and exactly DefaultModeCount(n) modes (no residue test).
SiftOptions LibeemdOptions(std::size_t n);

// floor(log2 n) - 1, but at least 1: a dyadic filter bank, which is what
// sifting is to white noise, has about that many bands in n samples.
std::size_t DefaultModeCount(std::size_t n);

// Throws InvalidOption naming the first option out of its range (by
// kSiftOptionTable).
void CheckSiftOptions(const SiftOptions& options);

// The names each choice goes by (Name(choice) and ChoiceNamed<Choice>(name),
// emd/OptionTable.h).
template <>
struct Names<StopRule> {
    static constexpr std::string_view type = "StopRule";
    static constexpr ChoiceName<StopRule> list[] = {{StopRule::EnergyRatio, "ratio"},
                                                    {StopRule::StandardDeviation, "sd"},
                                                    {StopRule::SNumber, "s-number"},
                                                    {StopRule::FixedPasses, "fixed"},
                                                    {StopRule::Rilling, "rilling"}};
};
template <>
struct Names<Ends> {
    static constexpr std::string_view type = "Ends";
    static constexpr ChoiceName<Ends> list[] = {
        {Ends::Pinned, "pinned"}, {Ends::Mirror, "mirror"}, {Ends::Extrapolate, "extrapolate"}};
};
template <>
struct Names<EnvelopeSpline> {
    static constexpr std::string_view type = "EnvelopeSpline";
    static constexpr ChoiceName<EnvelopeSpline> list[] = {{EnvelopeSpline::Natural, "natural"},
                                                          {EnvelopeSpline::NotAKnot, "not-a-knot"}};
};
template <>
struct Names<FlatStep> {
    static constexpr std::string_view type = "FlatStep";
    static constexpr ChoiceName<FlatStep> list[] = {{FlatStep::Absolute, "absolute"},
                                                    {FlatStep::Relative, "relative"}};
};
template <>
struct Names<Plateaus> {
    static constexpr std::string_view type = "Plateaus";
    static constexpr ChoiceName<Plateaus> list[] = {{Plateaus::Sample, "sample"}, {Plateaus::Centre, "centre"}};
};

template <>
struct TypeName<RillingThresholds> {
    static constexpr std::string_view text = "RillingThresholds";
};

// "(theta1, theta2, alpha)", each as ValueText(double) writes it.
std::string ValueText(const RillingThresholds& value);

namespace ranges {
// 0 <= theta1 <= theta2, both finite, 0 <= alpha <= 1.
bool Rilling(const RillingThresholds& value);
} // namespace ranges

namespace detail {
template <StopRule Rule>
constexpr bool StopIs(const SiftOptions& options)
{
    return options.stop == Rule;
}
std::string StopNow(const SiftOptions& options);
constexpr bool NoExactModes(const SiftOptions& options)
{
    return !options.modes;
}
std::string ModesNow(const SiftOptions& options);
} // namespace detail

// Every option of SiftOptions, in the order the Python functions list their
// keywords; emd/OptionTable.h says what each column is for.
inline constexpr auto kSiftOptionTable = std::make_tuple(
    ChoiceRow(&SiftOptions::stop, "stop", "stop",
              "the stop rule that ends each mode: ratio, sd, s-number, fixed or rilling"),
    OptionRow<SiftOptions, double>{&SiftOptions::threshold, "threshold", "threshold", "0 or more",
                                   &ranges::NotNegative,
                                   "the mode ends after the pass whose sum(m^2) / sum(h^2) is below it",
                                   {&detail::StopIs<StopRule::EnergyRatio>, "stop='ratio'", &detail::StopNow}},
    OptionRow<SiftOptions, double>{&SiftOptions::sd, "sd", "sd", "0 or more", &ranges::NotNegative,
                                   "Cauchy's criterion (Huang et al. 1998): the mode ends after the pass whose "
                                   "sum((h - h_next)^2) / sum(h^2) is below it",
                                   {&detail::StopIs<StopRule::StandardDeviation>, "stop='sd'", &detail::StopNow}},
    OptionRow<SiftOptions, std::size_t>{&SiftOptions::sNumber, "sNumber", "s_number", "at least 1",
                                        &ranges::AtLeastOne,
                                        "the S-number (Huang, Wu, Long et al. 2003): S passes in a row whose interior "
                                        "maxima, minima and zero crossings changed by at most one in all, with "
                                        "extrema and zero crossings differing by at most one; the mode is the "
                                        "component before that pass subtracts anything",
                                        {&detail::StopIs<StopRule::SNumber>, "stop='s-number'", &detail::StopNow}},
    OptionRow<SiftOptions, std::size_t>{&SiftOptions::fixedPasses, "fixedPasses", "fixed_passes", "at least 1",
                                        &ranges::AtLeastOne, "every mode takes this many passes",
                                        {&detail::StopIs<StopRule::FixedPasses>, "stop='fixed'", &detail::StopNow}},
    OptionRow<SiftOptions, RillingThresholds>{
        &SiftOptions::rilling, "rilling", "rilling",
        "(theta1, theta2, alpha) with 0 <= theta1 <= theta2, both finite, and 0 <= alpha <= 1", &ranges::Rilling,
        "Rilling, Flandrin and Goncalves (2003): the mode ends after the pass whose mean is below theta2 "
        "times the envelopes' half distance at every interior sample and below theta1 at all but alpha of them",
        {&detail::StopIs<StopRule::Rilling>, "stop='rilling'", &detail::StopNow}},
    OptionRow<SiftOptions, std::size_t>{&SiftOptions::maxPasses, "maxPasses", "max_passes", "at least 1",
                                        &ranges::AtLeastOne, "most passes a mode takes, whatever the rule"},
    OptionRow<SiftOptions, std::int64_t>{&SiftOptions::minExtrema, "minExtrema", "min_extrema", "", nullptr,
                                         "take modes while the residue has more slope reversals than this "
                                         "(below 0: never stop on them)",
                                         {&detail::NoExactModes, "modes is None", &detail::ModesNow}},
    OptionRow<SiftOptions, std::size_t>{&SiftOptions::maxModes, "maxModes", "max_modes", "at least 1",
                                        &ranges::AtLeastOne, "most modes", {&detail::NoExactModes, "modes is None", &detail::ModesNow}},
    OptionRow<SiftOptions, double>{&SiftOptions::residueTolerance, "residueTolerance", "residue_tolerance",
                                   "finite and 0 or more", &ranges::FiniteNotNegative,
                                   "take no further mode once the residue's root mean square is below this "
                                   "times the signal's (0: never stop on it)",
                                   {&detail::NoExactModes, "modes is None", &detail::ModesNow}},
    OptionRow<SiftOptions, std::optional<std::size_t>>{
        &SiftOptions::modes, "modes", "modes", "at least 1", &ranges::NoneOrAtLeastOne,
        "exactly this many modes, whatever the residue (the reversal, residue and mode limits then do not apply)"},
    ChoiceRow(&SiftOptions::ends, "ends", "ends",
              "how the envelopes meet the ends: pinned (the end samples are knots of both envelopes), "
              "mirror (Rilling and Flandrin: the two extrema nearest each end reflected about the "
              "nearest extremum, or about the end sample where that lies beyond the nearest extremum of "
              "the other kind) or extrapolate (Wu and Huang 2009: the end knot takes the value of the "
              "line through the two nearest extrema where that lies beyond the sample)"),
    ChoiceRow(&SiftOptions::spline, "spline", "spline",
              "the envelopes' cubic spline: natural, or not-a-knot (MATLAB's, scipy's and libeemd's; a "
              "line through 2 knots, a parabola through 3)"),
    ChoiceRow(&SiftOptions::flatStep, "flatStep", "flat_step",
              "a step below 1e-20 is flat (absolute), or below 1e-20 times the power of two at or below "
              "the signal's largest magnitude (relative: the signal is sifted at its own scale, so that "
              "c * y decomposes into c times the modes of y, bit for bit, for powers of two c)"),
    ChoiceRow(&SiftOptions::plateaus, "plateaus", "plateaus",
              "where a flat run's extremum is: sample (the window's: a flat step counts as falling, and "
              "a knot ending a run of flat steps moves back to its middle sample) or centre (libeemd's: "
              "at the run's centre, between two samples for an odd run)"));

} // namespace emd

EMD_EXPORT_END
