// Empirical mode decomposition: splits a sampled signal into intrinsic mode
// functions by sifting with natural cubic-spline envelopes.
//
// An HHT object is used by one thread at a time; objects of their own on
// several threads share nothing and may run at once.
#pragma once

#include <emd/Export.h>

#include <memory>

class SPLINE;
namespace emd::detail {
class Sifter;
}

EMD_EXPORT_BEGIN

// Usage: construct, call Decompose once, then read ModesQty and Modes[k]
// (0 <= k < ModesQty) as often as needed, and destroy.
//
// Decompose runs the engine's one sifting loop (the one emd::Decompose and
// the ensembles run) with this class's own rules: emd::WindowOptions() (both
// envelopes pinned to the end samples, natural splines, the absolute
// flat-step limit) with MinExtrema, Threshold, MaxModes and MaxSiftIter,
// whatever the library's defaults are. Where a pass's energy sums overflow
// (amplitudes above about 1e154), they are summed again at a smaller scale
// (emd/Options.h), so that the ratio means what it says at any amplitude. Its sifting passes are
// fast ones of the engine's own (both extremum searches in one scan, both
// envelopes fitted and subtracted together) whose values are, bit for bit,
// those of the plain forms published here and in Spline.h: FindExtrema for
// the knots, then SPLINE's five steps for each envelope, then the mean. A
// change to the rules of one is made in both; the engine's tests compare the
// two pass by pass.
//
// X and Y are borrowed: the object never writes or frees them, and the caller
// keeps them alive and unchanged for the object's whole life. Modes, the
// residue and the work buffers are owned, sized once at construction and
// reused by every sifting pass.
class HHT {
public:
    int N;             // number of samples
    double* X;         // borrowed, N abscissae, strictly increasing
    double* Y;         // borrowed, N values to decompose
    int ModesQty;      // modes extracted so far
    double* Residue;   // the signal less every mode extracted so far
    double** Modes;    // MaxModes entries; [k] holds N doubles of the object's for k < ModesQty, else null
    double* H;         // the component being sifted
    double* Upper;     // copy of H, then its upper envelope
    double* Lower;     // copy of H, then its lower envelope
    int MinExtrema;    // stop once the residue has at most this many slope reversals
    int MaxModes;      // capacity of Modes: 100
    double Threshold;  // a pass whose energy ratio is below this ends the mode
    double Ratio;      // energy ratio of the last sifting pass
    int MaxSiftIter;   // pass limit: a mode takes at most MaxSiftIter + 1 passes
    int KnotsQty;      // knot count of the last extremum search
    int* KnotIdx;      // N ints: knot indices of the last extremum search, then zeros
    // Always null. A class of this shape names the SPLINE of the envelope
    // being drawn here; the sifting draws both envelopes of a pass together
    // from its own knot arrays instead (engine/core/EnvelopePair.h), so there is no
    // SPLINE object to name. The member is kept so that programs written
    // against the published members still compile and find them in order.
    SPLINE* CurSpline;

    HHT(int n, double* x, double* y, int minExtrema, double threshold);
    ~HHT();
    HHT(const HHT&) = delete;
    HHT& operator=(const HHT&) = delete;

    // Extracts modes until the residue has at most MinExtrema slope reversals
    // or MaxModes modes exist. Call once, right after construction.
    // Any N >= 0 and any MinExtrema are accepted. A residue never has fewer
    // than 0 reversals, so a MinExtrema below 0 means "never stop on the
    // reversal count": the decomposition then always runs to MaxModes modes,
    // even for a signal of 0, 1 or 2 samples.
    void Decompose();
    // Sifts one mode out of Residue and appends it to Modes. Needs Residue to
    // hold N values and ModesQty < MaxModes. With fewer than 3 samples there
    // are no knots: each envelope is the component itself, so the mode is the
    // component less itself.
    void SiftMode();

    // Number of slope reversals of v[0..N-1]; 0 when N < 3. A slope is +1 for
    // a positive difference and -1 otherwise (zero and undefined included).
    int CountExtrema(const double* v);
    // Lists in KnotIdx the maxima (kind +1) or minima (kind -1) of v[0..N-1],
    // framed by the end samples 0 and N-1, strictly ascending, and zeroes the
    // rest of KnotIdx. A knot that ends a run of nearly flat steps moves back to
    // the middle of the run. Returns the knot count; 0 (no knots) when N < 3.
    // v is not changed.
    int FindExtrema(double* v, int kind);

private:
    void Release();

    // The sifting loop and its knot lists and spline coefficients; H, Upper
    // and Lower are its buffers.
    std::unique_ptr<emd::detail::Sifter> Work;
};

namespace emd {
using HHT = ::HHT;
}

EMD_EXPORT_END
