// The upper and lower envelopes of one sifting pass, drawn together and
// subtracted from the component in one walk over its samples. Private to the
// engine: the fast form of two SPLINEs and the mean of HHT's sifting pass, and
// of the envelopes of emd/Envelopes.h, which a change to any must keep in
// step with the others (tests/engine/SiftKernelTest compares them).
#pragma once

#include "engine/core/KnotScan.h"
#include "engine/core/WorkspaceBlock.h"

#include <emd/Options.h>

#include <cstddef>
#include <memory>

namespace emd::detail {

// The cubic spline through one knot list, with every value rounded as
// SPLINE's five steps round it (see Spline.h), kept per knot rather than per
// sample. On interval k the cubic is written about its right knot:
//   yk[k+1] + b[k]*t + c[k]*t^2/2 + d[k]*t^3/6,  t = x - xk[k+1],
// the knot abscissae xk and values yk being those of the knot list.
struct SplineFit {
    // Room for up to maxKnots knots, taken once from block (which must have
    // the room Bytes(maxKnots) says): a decomposition fits two splines per
    // pass, and fresh memory for each would cost more in page faults than the
    // fit itself.
    SplineFit(int maxKnots, WorkspaceBlock& block);
    static std::size_t Bytes(int maxKnots);

    int m = 0;                     // knots
    const double* xk = nullptr;    // the knot list's abscissae: SPLINE's Hk are their differences
    const double* yk = nullptr;    // the values fitted: the knot list's, or those of a refit
    const double* slope = nullptr; // their slopes, (yk[k+1] - yk[k]) / Hk[k]
    double* cpdp;                  // the eliminated rows: SPLINE's Cp[r] and Dp[r] side by side
    double* c;                     // second derivatives at knots 1 to m-1
    double* b;                     // first derivatives at knots 1 to m-1
    double* d;                     // third derivatives on the m-1 intervals
    double c0 = 0.0;               // the second derivative at knot 0
    // 0, or p where a coefficient through the knot values was not finite and
    // the spline was fitted again through them times 2^-p (yk then points to
    // those): each value it takes between its end knots is then the cubic's
    // times 2^p (SplineRefitExponent in SiftRules.h).
    int exponent = 0;
    // The sum of Unfinite over every interval's b and d: 0 unless one of them
    // is not finite.
    double unfinite = 0.0;

    // Room for a refit's values and slopes.
    double* RefitValues();

private:
    std::size_t capacity;
    std::unique_ptr<double[]> refit;
};

// Fits the two envelopes of a component through its maxima and minima.
void FitEnvelopes(const KnotList& maxima, const KnotList& minima, EnvelopeSpline spline,
                  SplineFit& upper, SplineFit& lower);

// What a pass sums and counts over the samples, in sample order: what its
// stop rule needs.
enum class PassStatistics {
    Energy, // the energies alone
    Change, // and the energy of the change of the component
    Quiet,  // and Rilling's counts
};

struct PassSums {
    double mean = 0.0;      // sum of squared envelope means
    double component = 0.0; // sum of squared component values before the pass
    double change = 0.0;    // Change: sum of squared differences of the component before and after
    // Quiet: interior samples (1 to n-2) not quiet at theta1 and at theta2.
    std::size_t loud1 = 0;
    std::size_t loud2 = 0;
};

// Where the walk writes: the component after the pass (out.h, which may be
// the h it reads) and both envelopes, at every sample.
struct PassOutput {
    double* h;
    double* upper;
    double* lower;
};

// Writes both envelopes and h less their mean to out, sample by sample, and
// sums and counts what `statistics` asks for (Quiet with thresholds theta1
// and theta2).
PassSums SubtractMean(const double* x, int n, const KnotList& maxima, const SplineFit& upper,
                      const KnotList& minima, const SplineFit& lower, const double* h,
                      const PassOutput& out, PassStatistics statistics, double theta1, double theta2);

// Where AddEnvelopes puts the two envelopes at each sample: each added to its
// row, or copied there where its copy flag is set; the first before the
// second, so that both may be one row. Each row gets the same bits as the
// envelope drawn out and then added.
struct EnvelopeRows {
    double* first;
    bool copyFirst;
    double* second;
    bool copySecond;
};

// Adds the envelopes through the knot lists first and second (fitted as
// firstFit and secondFit) to rows, by the walk of SubtractMean: for sums of
// many envelopes, which need neither the component nor the envelopes apart.
void AddEnvelopes(const double* x, int n, const KnotList& first, const SplineFit& firstFit,
                  const KnotList& second, const SplineFit& secondFit, const EnvelopeRows& rows);

// The pass of a component too short for knots (n < 3): each envelope is the
// component itself, and so is their mean, which is subtracted all the same.
// There are no interior samples to count.
PassSums SubtractOwnMean(int n, const double* h, const PassOutput& out, PassStatistics statistics);

} // namespace emd::detail
