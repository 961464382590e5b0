// One sifting pass, the fast way: both knot lists in one scan, the end rule,
// both envelopes fitted together and subtracted in one walk. Private to the
// engine. Its values are those of the plain forms (HHT::FindExtrema, SPLINE
// and the mean for the window's rules; emd/Envelopes.h for every rule), bit
// for bit (tests/engine/SiftKernelTest).
#pragma once

#include "engine/core/EnvelopePair.h"
#include "engine/core/KnotScan.h"

#include <emd/Options.h>

namespace emd::detail {

// Knot lists and spline coefficients for components of up to `samples`
// samples, reused by every pass, and `rows` rows of that many samples for
// the caller (the Sifter's component and envelopes), all in one block.
struct SiftWorkspace {
    explicit SiftWorkspace(int n, int rows = 0);

    int samples;
    WorkspaceBlock block; // before the parts carved from it
    KnotList maxima;
    KnotList minima;
    SplineFit upper;
    SplineFit lower;
    double* rows; // row r at rows + r * samples
};

// How each pass of a decomposition finds its knots, draws its envelopes and
// what it sums, resolved from the options: flatLimit is the flat-step limit
// at the scale the signal is sifted at.
struct PassRules {
    Plateaus plateaus;
    double flatLimit;
    Ends ends;
    EnvelopeSpline spline;
    PassStatistics statistics;
    double theta1;
    double theta2;
};

PassRules RulesOfEachPass(const SiftOptions& options, double flatLimit);

// The first half of a pass over h[0..n-1] (n >= 3, n <= work.samples): the
// knot lists of its maxima and minima in work, with the end rule applied.
void FindKnots(const double* x, int n, const PassRules& rules, const double* h, SiftWorkspace& work);

// The second half: both envelopes through the knots FindKnots left, written
// to out.upper and out.lower, and h less their mean to out.h (h itself, or
// another buffer).
PassSums SubtractEnvelopeMean(const double* x, int n, const PassRules& rules, SiftWorkspace& work,
                              const double* h, const PassOutput& out);

// A whole pass: FindKnots and SubtractEnvelopeMean, or for n < 3, where there
// are no knots, each envelope h itself (work's lists are left empty). Where
// an energy sum overflows, the sums are taken again from out as the rule
// says (Rescaled).
PassSums SiftPass(const double* x, int n, const PassRules& rules, SiftWorkspace& work,
                  const double* h, const PassOutput& out);

// The sums of SubtractEnvelopeMean again from what the pass wrote, in sample
// order, each value scaled by kEnergyRescale before it is squared: the mean
// m = EnvelopeMean(upper, lower), the component before the pass taken as
// h + m (the pass having written h over it), and the change (h + m) - h.
// The counts are kept from `sums`.
PassSums Rescaled(const PassSums& sums, int n, PassStatistics statistics, const PassOutput& out);

// Whether a pass's sums need Rescaled: one of them overflowed.
bool NeedsRescaling(const PassSums& sums);

} // namespace emd::detail
