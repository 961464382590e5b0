// Both envelopes of a sifting pass. The values are those of SPLINE's five
// steps, operation for operation (and so of the step-by-step decomposition in
// testing/reference, which the agreement test compares bit for bit); what differs is where they are kept and in
// which order independent operations run. Divisions dominate the fit, so the
// work is arranged to issue them two at a time:
//   - each slope (yk[k+1] - yk[k]) / hk[k] is computed once, as the knot
//     list is filled, although the system's right-hand sides and the first
//     derivatives each read it; the widths hk are recomputed where needed
//     (one subtraction) rather than stored and read back;
//   - a row's sub- and super-diagonal share their divisor: one two-lane
//     division; so do its eliminated super-diagonal and right-hand side;
//   - the rows of the upper and the lower system are eliminated in one loop:
//     each elimination is a chain of dependent divisions, and the two chains
//     do not depend on each other, so one advances while the other waits;
//   - each interval's coefficients are completed as back substitution, the
//     next chain, reaches it;
//   - the upper and the lower row eliminated together divide their right-hand
//     sides in one two-lane division, and the upper and the lower interval
//     completed together their third derivatives: with both chains running,
//     the divider's throughput rather than the chains' latency sets the pace;
//   - the envelopes are evaluated sample by sample, both at once, and used at
//     once for the mean, instead of being written out and read back.
// The two-lane operations are those of F64x2.h; each lane is the same
// correctly rounded operation as its scalar form.
#include "engine/core/EnvelopePair.h"

#include "engine/core/F64x2.h"
#include "engine/core/SiftRules.h"

#include <emd/Span.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace emd::detail {
namespace {

// The knot list's intervals, which the list measured as it was filled.
void TakeIntervals(const KnotList& knots, SplineFit& f)
{
    f.m = knots.count;
    f.xk = knots.Xk();
    f.yk = knots.Yk();
    f.slope = knots.Slope();
    f.c0 = 0.0;
    f.exponent = 0;
    f.unfinite = 0.0;
}

// Interval k's width, as SPLINE's Hk[k]. One subtraction: cheaper to redo
// where it is needed than to store and stream back at large sizes.
inline double Width(const SplineFit& f, int k)
{
    return f.xk[k + 1] - f.xk[k];
}

// Row r belongs to interior knot r+1:
//   mu[r]*c[r-1] + 2*c[r] + lambda[r]*c[r+1] = rhs[r],
// with mu[r] = hk[r] / w, lambda[r] = hk[r+1] / w, w = hk[r] + hk[r+1], and
// rhs[r] six times the second divided difference over knots r to r+2.
// The first row has no mu, the last no lambda.
inline double RightHandSide(const SplineFit& f, int r)
{
    return 6.0 * ((f.slope[r + 1] - f.slope[r]) / (Width(f, r + 1) + Width(f, r)));
}

// A row comes in two halves so that the rows of two systems can share the
// division of their right-hand sides: widths are (hk[r], hk[r+1]), and the
// sum of both lanes is the row's width w in each.
inline F64x2 RowWidths(const SplineFit& f, int r)
{
    return Load(f.xk + r + 1) - Load(f.xk + r);
}

inline F64x2 RowWidth(F64x2 widths)
{
    return widths + Swap(widths);
}

// Thomas elimination with the super-diagonal kept negated, so that back
// substitution reads c[r] = cp[r]*c[r+1] + dp[r]:
//   den = mu[r]*cp[r-1] + 2;  cp[r] = -lambda[r] / den;
//   dp[r] = (rhs[r] - mu[r]*dp[r-1]) / den.
// Each row is built as it is eliminated: the elimination waits on a chain of
// dependent divisions, and the row's own divisions fill that wait. previous
// holds (cp[r-1], dp[r-1]); the result is (cp[r], dp[r]), 0 < r < m-3. The
// row's second divided difference times 6 is rhs; the rest of the row follows
// from its widths.
inline F64x2 EliminateRow(F64x2 widths, F64x2 width, double rhs, F64x2 previous)
{
    const F64x2 muLambda = widths / width;
    const F64x2 products = Lows(muLambda, muLambda) * previous; // (mu*cp[r-1], mu*dp[r-1])
    const double den = Low(products) + kDiagonal;
    return Pair(-High(muLambda), rhs - High(products)) / Splat(den);
}

inline F64x2 EliminateRow(const SplineFit& f, int r, F64x2 previous)
{
    const F64x2 widths = RowWidths(f, r);
    return EliminateRow(widths, RowWidth(widths), RightHandSide(f, r), previous);
}

// Row r of both systems: one two-lane division gives both right-hand sides.
inline void EliminateRows(const SplineFit& u, const SplineFit& l, int r, F64x2& rowU, F64x2& rowL)
{
    const F64x2 widthsU = RowWidths(u, r);
    const F64x2 widthsL = RowWidths(l, r);
    const F64x2 widthU = RowWidth(widthsU);
    const F64x2 widthL = RowWidth(widthsL);
    const F64x2 slopesU = Load(u.slope + r);
    const F64x2 slopesL = Load(l.slope + r);
    // (slope[r+1] - slope[r]) of each system, upper in the low lane.
    const F64x2 rises = Highs(slopesU, slopesL) - Lows(slopesU, slopesL);
    const F64x2 rhs = Splat(6.0) * (rises / Lows(widthU, widthL));
    rowU = EliminateRow(widthsU, widthU, Low(rhs), rowU);
    rowL = EliminateRow(widthsL, widthL, High(rhs), rowL);
}

F64x2 EliminateFirstRow(const SplineFit& f, EnvelopeSpline spline)
{
    if (spline == EnvelopeSpline::NotAKnot) {
        const double h0 = Width(f, 0);
        const double h1 = Width(f, 1);
        return Pair(-NotAKnotOffDiagonal(h0, h1), RightHandSide(f, 0)) / Splat(NotAKnotDiagonal(h0, h1));
    }
    const double lambda = Width(f, 1) / (Width(f, 0) + Width(f, 1));
    return Pair(-lambda, RightHandSide(f, 0)) / Splat(kDiagonal);
}

// The last row has no super-diagonal; solving it starts the back substitution.
void SolveLastRow(SplineFit& f, EnvelopeSpline spline)
{
    const int last = f.m - 3;
    if (last == 0) {
        f.c[0] = f.cpdp[1];
        return;
    }
    const double cp = f.cpdp[2 * (last - 1)];
    const double dp = f.cpdp[2 * (last - 1) + 1];
    if (spline == EnvelopeSpline::NotAKnot) {
        const double h0 = Width(f, last + 1);
        const double h1 = Width(f, last);
        const double sub = NotAKnotOffDiagonal(h0, h1);
        f.c[last] = (RightHandSide(f, last) - sub * dp) / (sub * cp + NotAKnotDiagonal(h0, h1));
        return;
    }
    const double mu = Width(f, last) / (Width(f, last) + Width(f, last + 1));
    f.c[last] = (RightHandSide(f, last) - mu * dp) / (mu * cp + kDiagonal);
}

// The first and third derivatives of interval k, once the second derivatives
// at both its ends are known: left at its left knot, c[k] at its right. Each
// of these returns the mark of what it computed (see Unfinite), which loops
// sum in locals: added to the fit's own sum inside a loop, it would be
// stored and read back at every interval.
inline double ComputeInterval(SplineFit& f, int k, double left)
{
    const double right = f.c[k];
    const double hk = Width(f, k);
    const double d = (right - left) / hk;
    double sum = right * hk * kOneThird;
    sum += left * hk * kOneSixth;
    sum += f.slope[k];
    f.d[k] = d;
    f.b[k] = sum;
    return Unfinite(d, sum);
}

inline double ComputeInterval(SplineFit& f, int k)
{
    return ComputeInterval(f, k, f.c[k - 1]);
}

// Interval 0 starts at the first knot, whose second derivative is 0.
double ComputeFirstInterval(SplineFit& f)
{
    const double hk = Width(f, 0);
    const double d = f.c[0] / hk;
    const double b = f.c[0] * hk * kOneThird + f.slope[0];
    f.d[0] = d;
    f.b[0] = b;
    return Unfinite(d, b);
}

// Back substitution gives the second derivative at knot r+1, which completes
// interval r+1: its coefficients are computed in the same step.
inline double SubstituteBack(SplineFit& f, int r)
{
    f.c[r] = f.cpdp[2 * r] * f.c[r + 1] + f.cpdp[2 * r + 1];
    return ComputeInterval(f, r + 1);
}

// SubstituteBack for row ru of u and row rl of l, with c[ru+1] and c[rl+1]
// held in nextU and nextL: each chain then waits on its own multiply and add,
// not on reading back what it has just stored. The two intervals' divisions
// for d share one two-lane division, and their b sums run side by side in the
// order of ComputeInterval.
inline void SubstituteBack(SplineFit& u, int ru, double& nextU, SplineFit& l, int rl, double& nextL,
                           F64x2& unfinite)
{
    const double cu = u.cpdp[2 * ru] * nextU + u.cpdp[2 * ru + 1];
    const double cl = l.cpdp[2 * rl] * nextL + l.cpdp[2 * rl + 1];
    u.c[ru] = cu;
    l.c[rl] = cl;
    const int ku = ru + 1;
    const int kl = rl + 1;
    const F64x2 right = Pair(nextU, nextL);
    const F64x2 left = Pair(cu, cl);
    const F64x2 hk = Pair(Width(u, ku), Width(l, kl));
    const F64x2 d = (right - left) / hk;
    F64x2 sum = (right * hk) * Splat(kOneThird);
    sum = sum + (left * hk) * Splat(kOneSixth);
    sum = sum + Pair(u.slope[ku], l.slope[kl]);
    u.d[ku] = Low(d);
    l.d[kl] = High(d);
    u.b[ku] = Low(sum);
    l.b[kl] = High(sum);
    unfinite = unfinite + Unfinite(d, sum);
    nextU = cu;
    nextL = cl;
}

// Forward elimination of both systems, row by row side by side while both
// have rows left; each eliminated row r is kept in cpdp as (cp[r], dp[r]).
// The last row, which has no super-diagonal, is left to back substitution.
void EliminateRest(SplineFit& f, int from, F64x2 row);

void EliminateBoth(SplineFit& u, SplineFit& l, EnvelopeSpline spline)
{
    const int lastU = u.m - 3;
    const int lastL = l.m - 3;
    F64x2 rowU = Splat(0.0);
    F64x2 rowL = Splat(0.0);
    if (lastU >= 0) {
        rowU = EliminateFirstRow(u, spline);
        Store(u.cpdp, rowU);
    }
    if (lastL >= 0) {
        rowL = EliminateFirstRow(l, spline);
        Store(l.cpdp, rowL);
    }
    const int both = std::min(lastU, lastL);
    int r = 1;
    for (; r < both; ++r) {
        EliminateRows(u, l, r, rowU, rowL);
        Store(u.cpdp + 2 * r, rowU);
        Store(l.cpdp + 2 * r, rowL);
    }
    EliminateRest(u, r, rowU);
    EliminateRest(l, r, rowL);
}

// The rows from `from` on of one system, whose row from - 1 is `row`.
void EliminateRest(SplineFit& f, int from, F64x2 row)
{
    for (int r = from; r < f.m - 3; ++r) {
        row = EliminateRow(f, r, row);
        Store(f.cpdp + 2 * r, row);
    }
}

// A spline with so few knots that it has no system of rows to solve back
// (m < 4 for not-a-knot ends): a straight line through 2 knots, the parabola
// through 3. False when there are rows.
bool FinishFewKnots(SplineFit& f)
{
    if (f.m == 2) {
        f.c[0] = 0.0;
        f.unfinite = f.unfinite + ComputeInterval(f, 0, 0.0);
        return true;
    }
    if (f.m != 3)
        return false;
    const double second = ParabolaSecondDerivative(f.slope[0], f.slope[1], Width(f, 0), Width(f, 1));
    f.c0 = second;
    f.c[0] = second;
    f.c[1] = second;
    f.unfinite = f.unfinite + ComputeInterval(f, 0, second);
    f.unfinite = f.unfinite + ComputeInterval(f, 1);
    return true;
}

// The ends of a solved not-a-knot spline: the second derivatives at its first
// and last knot, tied to their neighbours, and the two intervals they close.
void FinishNotAKnotEnds(SplineFit& f)
{
    const int m = f.m;
    f.c[m - 2] = NotAKnotEnd(f.c[m - 3], f.c[m - 4], Width(f, m - 2), Width(f, m - 3));
    f.unfinite = f.unfinite + ComputeInterval(f, m - 2);
    f.c0 = NotAKnotEnd(f.c[0], f.c[1], Width(f, 0), Width(f, 1));
    f.unfinite = f.unfinite + ComputeInterval(f, 0, f.c0);
}

// What back substitution starts from: a spline of 2 or 3 not-a-knot knots
// drawn on its own, or the last row solved (and, natural ends having a zero
// second derivative there, the last interval closed). The last row whose
// solution the substitution then reads, -1 where there is none.
int StartBackSubstitution(SplineFit& f, EnvelopeSpline spline)
{
    const bool notAKnot = spline == EnvelopeSpline::NotAKnot;
    if (notAKnot && FinishFewKnots(f))
        return -1;
    if (!notAKnot)
        f.c[f.m - 2] = 0.0;
    const int last = f.m - 3;
    if (last >= 0) {
        SolveLastRow(f, spline);
        if (!notAKnot)
            f.unfinite = f.unfinite + ComputeInterval(f, last + 1);
    }
    return last;
}

// Closes the first interval once back substitution has reached it: with 0 at
// its start for natural ends, tied to its neighbours for not-a-knot ends.
void FinishBackSubstitution(SplineFit& f, EnvelopeSpline spline, int last)
{
    if (spline == EnvelopeSpline::Natural)
        f.unfinite = f.unfinite + ComputeFirstInterval(f);
    else if (last >= 0)
        FinishNotAKnotEnds(f);
}

// Rows r down to 0 of one system.
void SubstituteBackFrom(SplineFit& f, int r)
{
    double unfinite = 0.0;
    for (; r >= 0; --r)
        unfinite = unfinite + SubstituteBack(f, r);
    f.unfinite = f.unfinite + unfinite;
}

// Solves each last row, then substitutes back from it down to row 0, both
// chains side by side, completing every interval's coefficients on the way.
// Natural ends close the last interval at once (its end second derivative is
// 0) and the first with 0 at its start; not-a-knot ends close both once the
// second derivatives beside them are known, and splines of 2 or 3 knots are
// drawn on their own.
void SubstituteBackBoth(SplineFit& u, SplineFit& l, EnvelopeSpline spline)
{
    const int lastU = StartBackSubstitution(u, spline);
    const int lastL = StartBackSubstitution(l, spline);
    int ru = lastU - 1;
    int rl = lastL - 1;
    double nextU = ru >= 0 ? u.c[ru + 1] : 0.0;
    double nextL = rl >= 0 ? l.c[rl + 1] : 0.0;
    F64x2 unfinite = Splat(0.0);
    for (; ru >= 0 && rl >= 0; --ru, --rl)
        SubstituteBack(u, ru, nextU, l, rl, nextL, unfinite);
    u.unfinite = u.unfinite + Low(unfinite);
    l.unfinite = l.unfinite + High(unfinite);
    SubstituteBackFrom(u, ru);
    SubstituteBackFrom(l, rl);
    FinishBackSubstitution(u, spline, lastU);
    FinishBackSubstitution(l, spline, lastL);
}

// One spline on its own, as FitEnvelopes fits two.
void FitOne(SplineFit& f, EnvelopeSpline spline)
{
    if (f.m >= 3) {
        const F64x2 first = EliminateFirstRow(f, spline);
        Store(f.cpdp, first);
        EliminateRest(f, 1, first);
    }
    const int last = StartBackSubstitution(f, spline);
    SubstituteBackFrom(f, last - 1);
    FinishBackSubstitution(f, spline, last);
}

// A spline with a coefficient that is not finite, fitted again through its
// knot values at their own scale (SplineRefitExponent), where that scale
// differs from theirs.
void Refit(const KnotList& knots, EnvelopeSpline spline, SplineFit& f)
{
    int exponent = 0;
    if (!SplineRefitExponent(Span<const double>(knots.Yk(), static_cast<std::size_t>(knots.count)), exponent) ||
        exponent == 0)
        return;
    double* yk = f.RefitValues();
    double* slope = yk + f.m;
    const double* y = knots.Yk();
    for (int k = 0; k < f.m; ++k)
        yk[k] = std::ldexp(y[k], -exponent);
    for (int k = 0; k + 1 < f.m; ++k)
        slope[k] = (yk[k + 1] - yk[k]) / (f.xk[k + 1] - f.xk[k]);
    f.yk = yk;
    f.slope = slope;
    f.exponent = exponent;
    f.c0 = 0.0;
    f.unfinite = 0.0;
    FitOne(f, spline);
}

// The cubics of one spline, read from local pointers: the loop that
// evaluates them stores through double pointers, and the compiler would
// otherwise reload every array's address after each store.
struct Cubics {
    Cubics(const KnotList& knots, const SplineFit& f)
        : xr(knots.Xk() + 1), a(f.yk + 1), b(f.b), c(f.c), d(f.d)
    {
    }

    // The value at x of interval k's cubic.
    double At(int k, double x) const
    {
        return CubicAt(x - xr[k], a[k], b[k], c[k], d[k]);
    }

    // At for two neighbouring samples, in intervals k0 and k1.
    F64x2 At(int k0, int k1, F64x2 x) const
    {
        return CubicAt(x - Gather(xr, k0, k1), Gather(a, k0, k1), Gather(b, k0, k1),
                       Gather(c, k0, k1), Gather(d, k0, k1));
    }

    const double* xr;
    const double* a;
    const double* b;
    const double* c;
    const double* d;
};

// Whether each sample is an interior knot (or the last sample before one),
// from a local pointer (see Cubics).
struct KnotBits {
    explicit KnotBits(const KnotList& list) : words(list.interior) {}

    // Samples 64*word + 1 to 64*word + 64 of n, one bit each from bit 0 on:
    // the samples that the dense walk takes in pairs (odd, even) from 64*word + 1.
    std::uint64_t Run(int word, int n) const
    {
        const std::uint64_t next = 64 * (word + 1) < n ? words[word + 1] : 0;
        return (words[word] >> 1) | (next << 63);
    }

    int At(int i) const
    {
        return static_cast<int>((words[i / 64] >> (i % 64)) & 1u);
    }

    const std::uint64_t* words;
};

} // namespace

namespace {

std::size_t FitKnots(int maxKnots)
{
    return static_cast<std::size_t>(std::max(maxKnots, 3));
}

} // namespace

SplineFit::SplineFit(int maxKnots, WorkspaceBlock& block) : capacity(FitKnots(maxKnots))
{
    const std::size_t knots = capacity;
    cpdp = block.Take<double>(5 * knots);
    c = cpdp + 2 * knots;
    b = c + knots;
    d = b + knots;
}

std::size_t SplineFit::Bytes(int maxKnots)
{
    return WorkspaceBlock::Bytes<double>(5 * FitKnots(maxKnots));
}

// Only a fit whose coefficients overflow needs this room: it is taken the
// first time one does, outside the block, which is sized for the common case.
double* SplineFit::RefitValues()
{
    if (!refit)
        refit.reset(new double[2 * capacity]);
    return refit.get();
}

void FitEnvelopes(const KnotList& maxima, const KnotList& minima, EnvelopeSpline spline,
                  SplineFit& upper, SplineFit& lower)
{
    TakeIntervals(maxima, upper);
    TakeIntervals(minima, lower);
    EliminateBoth(upper, lower, spline);
    SubstituteBackBoth(upper, lower, spline);
    if (!(upper.unfinite == 0.0))
        Refit(maxima, spline, upper);
    if (!(lower.unfinite == 0.0))
        Refit(minima, spline, lower);
}

namespace {

// What the energy rules sum: the mean's energy and the component's, side by
// side in one register, one sample after the other.
class EnergySums {
public:
    void Take(double hi, double mean, double, double, double)
    {
        energies_ = energies_ + Pair(mean * mean, hi * hi);
    }

    void TakeEnd(double hi, double mean, double hNew, double u, double l)
    {
        Take(hi, mean, hNew, u, l);
    }

    void TakePair(F64x2 hi, F64x2 mean, F64x2, F64x2, F64x2)
    {
        const F64x2 meanSquares = mean * mean;
        const F64x2 componentSquares = hi * hi;
        energies_ = energies_ + Lows(meanSquares, componentSquares);
        energies_ = energies_ + Highs(meanSquares, componentSquares);
    }

    PassSums Sums() const
    {
        PassSums sums;
        sums.mean = Low(energies_);
        sums.component = High(energies_);
        return sums;
    }

private:
    F64x2 energies_ = Splat(0.0); // (mean energy, component energy)
};

// The standard-deviation rule's sums: the energies and that of the change.
class ChangeSums {
public:
    void Take(double hi, double mean, double hNew, double u, double l)
    {
        energies_.Take(hi, mean, hNew, u, l);
        const double change = hi - hNew;
        change_ = change_ + change * change;
    }

    void TakeEnd(double hi, double mean, double hNew, double u, double l)
    {
        Take(hi, mean, hNew, u, l);
    }

    void TakePair(F64x2 hi, F64x2 mean, F64x2 hNew, F64x2 u, F64x2 l)
    {
        energies_.TakePair(hi, mean, hNew, u, l);
        const F64x2 change = hi - hNew;
        const F64x2 squares = change * change;
        change_ = change_ + Low(squares);
        change_ = change_ + High(squares);
    }

    PassSums Sums() const
    {
        PassSums sums = energies_.Sums();
        sums.change = change_;
        return sums;
    }

private:
    EnergySums energies_;
    double change_ = 0.0;
};

// Rilling's counts over the interior samples, besides the energies.
class QuietCounts {
public:
    QuietCounts(double theta1, double theta2) : theta1_(theta1), theta2_(theta2) {}

    void Take(double hi, double mean, double hNew, double u, double l)
    {
        energies_.Take(hi, mean, hNew, u, l);
        const double amplitude = Amplitude(u, l);
        loud1_ += !Quiet(mean, amplitude, theta1_);
        loud2_ += !Quiet(mean, amplitude, theta2_);
    }

    // The end samples count in the energies only.
    void TakeEnd(double hi, double mean, double hNew, double u, double l)
    {
        energies_.Take(hi, mean, hNew, u, l);
    }

    void TakePair(F64x2 hi, F64x2 mean, F64x2 hNew, F64x2 u, F64x2 l)
    {
        energies_.TakePair(hi, mean, hNew, u, l);
        const F64x2 amplitude = Amplitude(u, l);
        loud1_ += Loud(QuietLanes(mean, amplitude, Splat(theta1_)));
        loud2_ += Loud(QuietLanes(mean, amplitude, Splat(theta2_)));
    }

    PassSums Sums() const
    {
        PassSums sums = energies_.Sums();
        sums.loud1 = loud1_;
        sums.loud2 = loud2_;
        return sums;
    }

private:
    // The lanes of a pair that are not quiet, counted without a population
    // count, which a processor without one makes a call.
    static std::size_t Loud(unsigned quietLanes)
    {
        return 2u - ((quietLanes & 1u) + (quietLanes >> 1));
    }

    EnergySums energies_;
    double theta1_;
    double theta2_;
    std::size_t loud1_ = 0;
    std::size_t loud2_ = 0;
};

// Stores both envelopes and the component less their mean, sample by sample
// or two neighbouring samples at a time, and hands each sample's values to
// the sums. The walks work on a copy of their own: with its address kept
// inside the loop, the sums stay in registers, where a store through any
// double pointer would otherwise make the compiler write them back to memory
// and read them again for every sample.
template <typename Sums>
class MeanSubtraction {
public:
    MeanSubtraction(const double* h, const PassOutput& out, Sums sums)
        : h_(h), hOut_(out.h), upperOut_(out.upper), lowerOut_(out.lower), sums_(sums)
    {
    }

    PassSums Result() const
    {
        return sums_.Sums();
    }

    void Take(int i, double u, double l)
    {
        upperOut_[i] = u;
        lowerOut_[i] = l;
        const double mean = EnvelopeMean(u, l);
        const double hi = h_[i];
        const double hNew = hi - mean;
        sums_.Take(hi, mean, hNew, u, l);
        hOut_[i] = hNew;
    }

    void TakeEnd(int i, double u, double l)
    {
        upperOut_[i] = u;
        lowerOut_[i] = l;
        const double mean = EnvelopeMean(u, l);
        const double hi = h_[i];
        const double hNew = hi - mean;
        sums_.TakeEnd(hi, mean, hNew, u, l);
        hOut_[i] = hNew;
    }

    void TakePair(int i, F64x2 u, F64x2 l)
    {
        Store(upperOut_ + i, u);
        Store(lowerOut_ + i, l);
        const F64x2 mean = EnvelopeMean(u, l);
        const F64x2 hi = Load(h_ + i);
        const F64x2 hNew = hi - mean;
        sums_.TakePair(hi, mean, hNew, u, l);
        Store(hOut_ + i, hNew);
    }

private:
    const double* h_;
    double* hOut_;
    double* upperOut_;
    double* lowerOut_;
    Sums sums_;
};

// One interval's cubic with its coefficients held in registers, for a run of
// samples that all lie in it.
struct HeldCubic {
    HeldCubic(const Cubics& f, int k)
        : xr(Splat(f.xr[k])), a(Splat(f.a[k])), b(Splat(f.b[k])), c(Splat(f.c[k])), d(Splat(f.d[k]))
    {
    }

    F64x2 At(F64x2 x) const
    {
        return CubicAt(x - xr, a, b, c, d);
    }

    F64x2 xr, a, b, c, d;
};

// Samples first to last, where each envelope's intervals end at interior
// knots: ku and kl are the intervals of sample `first` on entry, and those of
// sample last + 1 on return.
struct Stretch {
    int first;
    int last;
    int ku;
    int kl;
};

// Dense knots: most intervals hold one to three samples. Each sample finds
// its interval by counting knots, and each pair of samples gathers its
// coefficients, so that nothing waits on where an interval ends. Pairs start
// at odd samples, so that each lies within one word of knot bits. The cubics
// are copied into locals, for the reason Cubics gives: reached through a
// reference, their pointers would be read again after every store.
template <typename Sink>
void WalkDense(const double* x, int n, const KnotList& maxima, const Cubics& upper, const KnotList& minima,
               const Cubics& lower, Sink& walked, Stretch& s)
{
    Sink pass = walked;
    const Cubics up = upper;
    const Cubics low = lower;
    const KnotBits upKnots(maxima);
    const KnotBits lowKnots(minima);
    int ku = s.ku;
    int kl = s.kl;
    int i = s.first;
    if (i <= s.last && i % 2 == 0) {
        pass.Take(i, up.At(ku, x[i]), low.At(kl, x[i]));
        ku += upKnots.At(i);
        kl += lowKnots.At(i);
        ++i;
    }
    // The knot bits of 32 pairs are taken at once and shifted out two by two.
    while (i + 1 <= s.last) {
        const int word = (i - 1) / 64;
        const int skipped = i - (64 * word + 1);
        std::uint64_t upRun = upKnots.Run(word, n) >> skipped;
        std::uint64_t lowRun = lowKnots.Run(word, n) >> skipped;
        const int lastSecond = std::min(64 * word + 64, s.last);
        for (; i + 1 <= lastSecond; i += 2) {
            const int ku1 = ku + static_cast<int>(upRun & 1u);
            const int kl1 = kl + static_cast<int>(lowRun & 1u);
            const F64x2 xi = Load(x + i);
            pass.TakePair(i, up.At(ku, ku1, xi), low.At(kl, kl1, xi));
            ku = ku1 + static_cast<int>((upRun >> 1) & 1u);
            kl = kl1 + static_cast<int>((lowRun >> 1) & 1u);
            upRun >>= 2;
            lowRun >>= 2;
        }
    }
    if (i == s.last) {
        pass.Take(i, up.At(ku, x[i]), low.At(kl, x[i]));
        ku += upKnots.At(i);
        kl += lowKnots.At(i);
    }
    s.ku = ku;
    s.kl = kl;
    walked = pass;
}

// Sparse knots: long runs of samples lie in one interval of each envelope.
// The samples go run by run, the coefficients of both intervals held.
template <typename Sink>
void WalkSparse(const double* x, const KnotList& maxima, const Cubics& up, const KnotList& minima,
                const Cubics& low, Sink& walked, Stretch& s)
{
    Sink pass = walked;
    const int* upEnds = maxima.Index() + 1;
    const int* lowEnds = minima.Index() + 1;
    int ku = s.ku;
    int kl = s.kl;
    for (int i = s.first; i <= s.last;) {
        const int last = std::min(std::min(upEnds[ku], lowEnds[kl]), s.last);
        const HeldCubic u(up, ku);
        const HeldCubic l(low, kl);
        for (; i + 1 <= last; i += 2) {
            const F64x2 xi = Load(x + i);
            pass.TakePair(i, u.At(xi), l.At(xi));
        }
        if (i == last) {
            pass.Take(i, up.At(ku, x[i]), low.At(kl, x[i]));
            ++i;
        }
        ku += upEnds[ku] == last;
        kl += lowEnds[kl] == last;
    }
    s.ku = ku;
    s.kl = kl;
    walked = pass;
}

// One envelope at samples taken in order, with knots that need not be
// samples (the mirror's): the interval of each sample is found by moving a
// cursor over the knots. At or before the first knot, and at or after the
// last, the envelope is that knot's value; between them, the cubic's, times
// 2^exponent for a spline fitted again at another scale.
class KnotCursor {
public:
    KnotCursor(const KnotList& list, const Cubics& cubics, int k, int exponent = 0)
        : xk_(list.Xk()), yk_(list.Yk()), m_(list.count), cubics_(cubics), k_(k), exponent_(exponent)
    {
    }

    double At(double x)
    {
        if (!(x > xk_[0]))
            return yk_[0];
        if (!(x < xk_[m_ - 1]))
            return yk_[m_ - 1];
        while (xk_[k_ + 1] < x)
            ++k_;
        const double value = cubics_.At(k_, x);
        return exponent_ == 0 ? value : std::ldexp(value, exponent_);
    }

    int Interval() const { return k_; }

private:
    const double* xk_;
    const double* yk_;
    int m_;
    const Cubics& cubics_;
    int k_;
    int exponent_;
};

// The samples whose intervals the knot bits can tell: after the first interior
// knot of both lists and up to the last of either. Empty where a list has no
// interior knot.
Stretch Middle(const KnotList& maxima, const KnotList& minima)
{
    if (maxima.interiorCount == 0 || minima.interiorCount == 0)
        return {1, 0, 0, 0};
    const int* upIndex = maxima.Index() + maxima.FirstInterior();
    const int* lowIndex = minima.Index() + minima.FirstInterior();
    const int first = std::max(upIndex[0], lowIndex[0]) + 1;
    const int last = std::min(upIndex[maxima.interiorCount - 1], lowIndex[minima.interiorCount - 1]);
    return {first, last, 0, 0};
}

// A pass whose spline had to be fitted again at another scale (rare: values
// near the top of the double range): every sample by cursor, the values it
// takes scaled back.
template <typename Sink>
void WalkRefitted(const double* x, int n, const KnotList& maxima, const SplineFit& upper, const KnotList& minima,
                  const SplineFit& lower, Sink& pass)
{
    const Cubics up(maxima, upper);
    const Cubics low(minima, lower);
    KnotCursor upCursor(maxima, up, 0, upper.exponent);
    KnotCursor lowCursor(minima, low, 0, lower.exponent);
    for (int i = 0; i < n; ++i) {
        const double u = upCursor.At(x[i]);
        const double l = lowCursor.At(x[i]);
        if (i == 0 || i == n - 1)
            pass.TakeEnd(i, u, l);
        else
            pass.Take(i, u, l);
    }
}

// Both envelopes at every sample, handed to the sink in sample order: at the
// end samples by TakeEnd, elsewhere by Take, or by TakePair two at a time.
template <typename Sink>
void Walk(const double* x, int n, const KnotList& maxima, const SplineFit& upper, const KnotList& minima,
          const SplineFit& lower, Sink& pass)
{
    if (upper.exponent != 0 || lower.exponent != 0) {
        WalkRefitted(x, n, maxima, upper, minima, lower, pass);
        return;
    }
    const Cubics up(maxima, upper);
    const Cubics low(minima, lower);
    // Runs of four samples and more on average pay for holding coefficients.
    const bool sparse = 4 * (maxima.count + minima.count) <= n;
    const auto middle = [&](Stretch& s) {
        if (sparse)
            WalkSparse(x, maxima, up, minima, low, pass, s);
        else
            WalkDense(x, n, maxima, up, minima, low, pass, s);
    };

    // Pinned or extrapolated ends: both lists start at sample 0 and end at
    // sample n-1, whose envelopes are their knots' values; every sample
    // between lies in an interval of interior knots and end samples.
    if (maxima.framed && minima.framed) {
        pass.TakeEnd(0, maxima.Yk()[0], minima.Yk()[0]);
        Stretch all{1, n - 2, 0, 0};
        middle(all);
        pass.TakeEnd(n - 1, maxima.Yk()[maxima.count - 1], minima.Yk()[minima.count - 1]);
        return;
    }

    // Mirrored ends: the samples before the middle and after it find their
    // intervals by cursor.
    Stretch s = Middle(maxima, minima);
    if (s.first > s.last)
        s = {n, n - 1, 0, 0};
    KnotCursor upHead(maxima, up, 0);
    KnotCursor lowHead(minima, low, 0);
    for (int i = 0; i < s.first; ++i) {
        const double xi = x[i];
        const double u = upHead.At(xi);
        const double l = lowHead.At(xi);
        if (i == 0 || i == n - 1)
            pass.TakeEnd(i, u, l);
        else
            pass.Take(i, u, l);
    }
    if (s.first < n) {
        upHead.At(x[s.first]);
        lowHead.At(x[s.first]);
        s.ku = upHead.Interval();
        s.kl = lowHead.Interval();
        middle(s);
        KnotCursor upTail(maxima, up, s.ku);
        KnotCursor lowTail(minima, low, s.kl);
        for (int i = s.last + 1; i < n; ++i) {
            const double xi = x[i];
            const double u = upTail.At(xi);
            const double l = lowTail.At(xi);
            if (i == n - 1)
                pass.TakeEnd(i, u, l);
            else
                pass.Take(i, u, l);
        }
    }
}

template <typename Sums>
PassSums WalkSubtracting(const double* x, int n, const KnotList& maxima, const SplineFit& upper,
                         const KnotList& minima, const SplineFit& lower, const double* h, const PassOutput& out,
                         Sums sums)
{
    MeanSubtraction<Sums> pass(h, out, sums);
    Walk(x, n, maxima, upper, minima, lower, pass);
    return pass.Result();
}

// Adds each envelope into its row, sample by sample or two at a time, as
// EnvelopeRows says.
class EnvelopeAddition {
public:
    explicit EnvelopeAddition(const EnvelopeRows& rows)
        : first_(rows.first), second_(rows.second), copyFirst_(rows.copyFirst), copySecond_(rows.copySecond)
    {
    }

    void Take(int i, double u, double l)
    {
        first_[i] = copyFirst_ ? u : first_[i] + u;
        second_[i] = copySecond_ ? l : second_[i] + l;
    }

    void TakeEnd(int i, double u, double l)
    {
        Take(i, u, l);
    }

    void TakePair(int i, F64x2 u, F64x2 l)
    {
        Store(first_ + i, copyFirst_ ? u : Load(first_ + i) + u);
        Store(second_ + i, copySecond_ ? l : Load(second_ + i) + l);
    }

private:
    double* first_;
    double* second_;
    bool copyFirst_;
    bool copySecond_;
};

} // namespace

namespace {

template <typename Sums>
PassSums SubtractOwnMean(int n, const double* h, const PassOutput& out, Sums sums)
{
    MeanSubtraction<Sums> pass(h, out, sums);
    for (int i = 0; i < n; ++i)
        pass.TakeEnd(i, h[i], h[i]);
    return pass.Result();
}

} // namespace

PassSums SubtractOwnMean(int n, const double* h, const PassOutput& out, PassStatistics statistics)
{
    if (statistics == PassStatistics::Change)
        return SubtractOwnMean(n, h, out, ChangeSums{});
    return SubtractOwnMean(n, h, out, EnergySums{});
}

// Sample i lies in the interval k with knot k < x_i <= knot k+1.
PassSums SubtractMean(const double* x, int n, const KnotList& maxima, const SplineFit& upper,
                      const KnotList& minima, const SplineFit& lower, const double* h,
                      const PassOutput& out, PassStatistics statistics, double theta1, double theta2)
{
    switch (statistics) {
    case PassStatistics::Change:
        return WalkSubtracting(x, n, maxima, upper, minima, lower, h, out, ChangeSums{});
    case PassStatistics::Quiet:
        return WalkSubtracting(x, n, maxima, upper, minima, lower, h, out, QuietCounts(theta1, theta2));
    case PassStatistics::Energy:
        break;
    }
    return WalkSubtracting(x, n, maxima, upper, minima, lower, h, out, EnergySums{});
}

void AddEnvelopes(const double* x, int n, const KnotList& first, const SplineFit& firstFit,
                  const KnotList& second, const SplineFit& secondFit, const EnvelopeRows& rows)
{
    EnvelopeAddition addition(rows);
    Walk(x, n, first, firstFit, second, secondFit, addition);
}

} // namespace emd::detail
