// The maxima and the minima of a sampled component, found in one walk over its
// slopes: the knot lists of its upper and lower envelopes. Private to the
// engine: the fast form of the extremum rules (HHT::FindExtrema for the
// window's, emd/Envelopes.h for every rule), which a change to any must keep
// in step with the others (tests/engine/SiftKernelTest compares them).
#pragma once

#include "engine/core/WorkspaceBlock.h"

#include <emd/Options.h>

#include <cstddef>
#include <cstdint>

namespace emd::detail {

// One knot list with a bit per sample, so that a walk over the samples can
// tell which interval each sample falls in without searching, and with each
// knot's abscissa, value and the slope of the interval it ends, taken while
// the samples are at hand rather than streamed back from the list later.
//
// The knots are entries First() to First() + count - 1 of each array. The
// scan writes the end sample 0 at entry kFront, the interior knots after it
// and the end sample n-1 last; the end rules may put up to kFront + 1 knots
// of their own in front of the interior ones, and up to kBack after them.
struct KnotList {
    static constexpr int kFront = 2;
    static constexpr int kBack = 3;

    // Room for the knots of any component of up to n samples, taken from
    // block, which must have the room Bytes(n) says.
    KnotList(int n, WorkspaceBlock& block);
    static std::size_t Bytes(int n);

    // Knot k: sample index[k] is the last sample at or before it (a knot
    // that the end rules put beyond the samples has none: -1 or n); its
    // abscissa xk[k] and value yk[k]; slope[k] = (yk[k+1] - yk[k]) /
    // (xk[k+1] - xk[k]) for k + 1 < count. Each pointer is to knot 0.
    int* Index() const { return index + first; }
    double* Xk() const { return xk + first; }
    double* Yk() const { return yk + first; }
    double* Slope() const { return slope + first; }

    // The interior knots (the extrema of the component itself) are knots
    // FirstInterior() to FirstInterior() + interiorCount - 1.
    int FirstInterior() const { return kFront + 1 - first; }

    int* index;
    double* xk;
    double* yk;
    double* slope;
    std::uint64_t* interior; // bit i % 64 of word i / 64: interior knot at i
    int first = kFront;
    int count = 0;
    int interiorCount = 0;
    // Whether the knots are the end sample 0, the interior knots and the end
    // sample n-1, as the scan leaves them (whatever the end values).
    bool framed = true;
};

// Fills maxima and minima with the knots of v[0..n-1] at abscissae x, each
// list framed by the end samples 0 and n-1 (pinned ends), by the plateau rule
// given; flatLimit is the flat-step limit of Plateaus::Sample. Needs n >= 3,
// and lists with room for n samples.
void ScanKnots(const double* x, const double* v, int n, Plateaus plateaus, double flatLimit,
               KnotList& maxima, KnotList& minima);

// The maxima of ScanKnots alone, for a caller that has no use for the minima:
// scratch is room for the scan's own bookkeeping, whose content after it is
// no knot list.
void ScanMaxima(const double* x, const double* v, int n, Plateaus plateaus, double flatLimit, KnotList& maxima,
                KnotList& scratch);

// The number of sign changes between successive samples of v[0..n-1] that are
// neither zero nor undefined.
std::size_t CountZeroCrossings(const double* v, std::size_t n);

// The number of extrema the centre rule for plateaus finds in v[0..n-1]: the
// turns of the slope, flat steps keeping the slope before them.
std::size_t CountCentreExtrema(const double* v, std::size_t n);

} // namespace emd::detail
