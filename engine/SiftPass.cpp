// One fast sifting pass, and the per-thread reuse of its workspace.
#include "engine/SiftPass.h"

#include "engine/SiftRules.h"

#include <utility>

namespace emd::detail {

SiftWorkspace::SiftWorkspace(int n)
    : samples(n), maxima(n), minima(n), upper(static_cast<int>(KnotCapacity(n))),
      lower(static_cast<int>(KnotCapacity(n)))
{
}

PassEnergy SiftPass(const double* x, int n, SiftWorkspace& work, double* h, double* upper,
                    double* lower)
{
    ScanKnots(x, h, n, work.maxima, work.minima);
    FitEnvelopes(work.maxima, work.minima, work.upper, work.lower);
    return SubtractMean(x, n, work.maxima, work.upper, work.minima, work.lower, h, upper, lower);
}

namespace {

// Each thread keeps its own, so decompositions on different threads never
// share one.
thread_local std::unique_ptr<SiftWorkspace> tSpareWorkspace;

} // namespace

std::unique_ptr<SiftWorkspace> TakeWorkspace(int n)
{
    if (tSpareWorkspace && tSpareWorkspace->samples >= n)
        return std::move(tSpareWorkspace);
    return std::make_unique<SiftWorkspace>(n);
}

void ReturnWorkspace(std::unique_ptr<SiftWorkspace> workspace)
{
    if (!tSpareWorkspace || workspace->samples >= tSpareWorkspace->samples)
        tSpareWorkspace = std::move(workspace);
}

} // namespace emd::detail
