// Natural cubic spline through selected samples of a component, evaluated back
// at every sample: the upper or lower envelope of one sifting pass.
//
// This is the plain, public form of the envelope. The engine's sifting does
// not run it: it fits both envelopes of a pass together by a fast path of its
// own that gives these values bit for bit. A change to the rules here is made
// there too; the engine's tests compare the two pass by pass.
//
// A SPLINE object is used by one thread at a time; objects of their own on
// several threads share nothing and may run at once.
#pragma once

#include <emd/Export.h>

#include <cstddef>

EMD_EXPORT_BEGIN

// One spline lives for one envelope: construct it, call CollectKnots,
// BuildSystem, SolveSystem, ComputeCoefficients and Evaluate once each, in that
// order, then destroy it.
//
// Borrowed (never freed, not kept beyond the object's life):
//   X   - n abscissae, strictly increasing;
//   V   - n values; the knot values are read from it, and Evaluate overwrites
//         samples 1 to n-2 with the envelope (samples 0 and n-1 keep their
//         values, which are the end knots' own);
//   Idx - m >= 2 knot sample indices, strictly ascending, Idx[0] == 0 and
//         Idx[m-1] == n-1 (the lists HHT::FindExtrema writes).
// With m == 2 the spline is the straight line through the two end samples.
// With m < 2 (no knots: the list FindExtrema writes for fewer than 3 samples)
// there is no spline: every step does nothing and V keeps its values.
//
// On interval k (between knots k and k+1) the spline is written about its
// right knot xr = X[Idx[k+1]]:
//   s(x) = A[k] + B[k]*t + C[k]*t^2/2 + D[k]*t^3/6,  t = x - xr.
class SPLINE {
public:
    int N;          // number of samples
    int M;          // number of knots
    double* X;      // borrowed, N abscissae
    double* V;      // borrowed, N values in, envelope out
    int* Idx;       // borrowed, M knot indices

    double* Hk;     // M-1 interval widths, Hk[k] = X[Idx[k+1]] - X[Idx[k]]
    double* Yk;     // M knot values
    double* Mu;     // M-2 sub-diagonal of the second-derivative system
    double* Diag;   // M-2 diagonal
    double* Lambda; // M-2 super-diagonal
    double* Rhs;    // M-2 right-hand side
    double* Cp;     // M-2 super-diagonal after elimination (negated)
    double* Dp;     // M-2 right-hand side after elimination
    double* A;      // M-1 value at the right knot of each interval
    double* B;      // M-1 first derivative at the right knot
    double* C;      // M-1 second derivative at knot k+1 (C[M-2] == 0)
    double* D;      // M-1 third derivative on each interval
    // 0, or p where a coefficient through the knot values themselves was not
    // finite (their differences overflowed): Yk and the coefficients are then
    // those of the knot values times 2^-p, and Evaluate multiplies each value
    // it draws by 2^p.
    int Exponent;

    SPLINE(int n, int m, double* x, double* v, int* idx);
    ~SPLINE();
    SPLINE(const SPLINE&) = delete;
    SPLINE& operator=(const SPLINE&) = delete;

    void CollectKnots();
    void BuildSystem();
    void SolveSystem();
    void ComputeCoefficients();
    void Evaluate();

    // Second divided difference of the knot values over knots r, r+1, r+2.
    double SecondDivDiff(int r);

private:
    bool CoefficientsFinite() const;
    void FillCoefficients();
    void Release();
};

namespace emd {
using SPLINE = ::SPLINE;
}

EMD_EXPORT_END
