// One sifting pass, the fast way: both knot lists in one scan, both envelopes
// fitted together and subtracted in one walk. Private to the engine; HHT runs
// it for every pass. Its values are those of HHT::FindExtrema, two SPLINEs and
// the mean of the plain pass, bit for bit (tests/engine/SiftKernelTest).
#pragma once

#include "engine/EnvelopePair.h"
#include "engine/KnotScan.h"

#include <memory>

namespace emd::detail {

// Knot lists and spline coefficients for components of up to `samples`
// samples, reused by every pass.
struct SiftWorkspace {
    explicit SiftWorkspace(int n);

    int samples;
    KnotList maxima;
    KnotList minima;
    SplineFit upper;
    SplineFit lower;
};

// Writes the upper and lower envelopes of h[0..n-1] (at abscissae x) to upper
// and lower, subtracts their mean from h, and returns the energies summed in
// sample order before h changed. Needs 3 <= n <= work.samples. The knot lists
// stay in work: work.minima is the pass's second extremum search.
PassEnergy SiftPass(const double* x, int n, SiftWorkspace& work, double* h, double* upper,
                    double* lower);

// A workspace for n samples: the one this thread released last if it is large
// enough, else a new one. A workspace is large, and freeing it after every
// decomposition makes the allocator hand the memory back to the system, only
// to fault it in again for the next one.
std::unique_ptr<SiftWorkspace> TakeWorkspace(int n);
// Keeps the larger of this workspace and the one already kept for this thread.
void ReturnWorkspace(std::unique_ptr<SiftWorkspace> workspace);

} // namespace emd::detail
