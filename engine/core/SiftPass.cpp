// One fast sifting pass.
#include "engine/core/SiftPass.h"

#include "engine/core/EnvelopeEnds.h"
#include "engine/core/SiftRules.h"

#include <algorithm>

namespace emd::detail {

namespace {

int FitKnots(int n)
{
    return static_cast<int>(KnotCapacity(n)) + KnotList::kFront + KnotList::kBack;
}

std::size_t RowValues(int n, int rows)
{
    return static_cast<std::size_t>(std::max(n, 0)) * static_cast<std::size_t>(rows);
}

std::size_t WorkspaceBytes(int n, int rows)
{
    return 2 * KnotList::Bytes(n) + 2 * SplineFit::Bytes(FitKnots(n)) +
           WorkspaceBlock::Bytes<double>(RowValues(n, rows));
}

} // namespace

SiftWorkspace::SiftWorkspace(int n, int rowCount)
    : samples(n), block(WorkspaceBytes(n, rowCount)), maxima(n, block), minima(n, block),
      upper(FitKnots(n), block), lower(FitKnots(n), block),
      rows(block.Take<double>(RowValues(n, rowCount)))
{
}

PassRules RulesOfEachPass(const SiftOptions& options, double flatLimit)
{
    PassStatistics statistics = PassStatistics::Energy;
    if (options.stop == StopRule::StandardDeviation)
        statistics = PassStatistics::Change;
    else if (options.stop == StopRule::Rilling)
        statistics = PassStatistics::Quiet;
    return {options.plateaus, flatLimit,           options.ends,           options.spline,
            statistics,       options.rilling.theta1, options.rilling.theta2};
}

void FindKnots(const double* x, int n, const PassRules& rules, const double* h, SiftWorkspace& work)
{
    ScanKnots(x, h, n, rules.plateaus, rules.flatLimit, work.maxima, work.minima);
    ApplyEnds(rules.ends, x, h, n, work.maxima, work.minima);
}

PassSums SubtractEnvelopeMean(const double* x, int n, const PassRules& rules, SiftWorkspace& work,
                              const double* h, const PassOutput& out)
{
    FitEnvelopes(work.maxima, work.minima, rules.spline, work.upper, work.lower);
    return SubtractMean(x, n, work.maxima, work.upper, work.minima, work.lower, h, out,
                        rules.statistics, rules.theta1, rules.theta2);
}

PassSums SiftPass(const double* x, int n, const PassRules& rules, SiftWorkspace& work,
                  const double* h, const PassOutput& out)
{
    PassSums sums;
    if (n < 3) {
        work.maxima.count = 0;
        work.minima.count = 0;
        sums = SubtractOwnMean(n, h, out, rules.statistics);
    } else {
        FindKnots(x, n, rules, h, work);
        sums = SubtractEnvelopeMean(x, n, rules, work, h, out);
    }
    return NeedsRescaling(sums) ? Rescaled(sums, n, rules.statistics, out) : sums;
}

bool NeedsRescaling(const PassSums& sums)
{
    return Overflowed(sums.mean) || Overflowed(sums.component) || Overflowed(sums.change);
}

PassSums Rescaled(const PassSums& sums, int n, PassStatistics statistics, const PassOutput& out)
{
    PassSums scaled = sums;
    scaled.mean = 0.0;
    scaled.component = 0.0;
    scaled.change = 0.0;
    for (int i = 0; i < n; ++i) {
        const double mean = EnvelopeMean(out.upper[i], out.lower[i]);
        const double before = out.h[i] + mean;
        const double scaledMean = mean * kEnergyRescale;
        const double component = before * kEnergyRescale;
        scaled.mean = scaled.mean + scaledMean * scaledMean;
        scaled.component = scaled.component + component * component;
        if (statistics == PassStatistics::Change) {
            const double change = (before - out.h[i]) * kEnergyRescale;
            scaled.change = scaled.change + change * change;
        }
    }
    return scaled;
}

} // namespace emd::detail
