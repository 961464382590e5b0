// The passes of one mode: the stop rules, the pass limit and the monitor,
// written once for every way of sifting a component (one channel, or many
// channels through their projections). Private to the engine.
#pragma once

#include "engine/core/EnvelopePair.h"
#include "engine/core/SiftRules.h"

#include <emd/Decomposition.h>
#include <emd/Options.h>
#include <emd/Progress.h>

#include <cstddef>

namespace emd::detail {

// Asked after every sifting pass whether to go on, with the modes finished
// and the passes the current mode has taken, and after every mode (with 0
// passes); false cancels the decomposition (emd::Cancelled is thrown).
class SiftMonitor {
public:
    virtual bool Proceed(std::size_t modes, std::size_t passes) = 0;

protected:
    ~SiftMonitor() = default;
};

// Hands a caller's callback (which must not be empty) the modes finished so
// far, after every pass and every mode; or none, for a sifting that
// finishes none of the run's modes (one that only prepares the run), so that
// a progress bar stays where it is while a cancel still takes effect.
class ProgressMonitor final : public SiftMonitor {
public:
    enum class Counts { ModesFinished, None };

    ProgressMonitor(const Progress& progress, std::size_t total, Counts counts = Counts::ModesFinished)
        : progress_(progress), total_(total), counts_(counts)
    {
    }

    bool Proceed(std::size_t modes, std::size_t) override
    {
        return progress_(counts_ == Counts::ModesFinished ? modes : 0, total_);
    }

private:
    const Progress& progress_;
    std::size_t total_;
    Counts counts_;
};

// The ratio a pass reports: a component with no energy at all has ratio 0.
inline double EnergyRatio(const PassSums& sums)
{
    return sums.component != 0.0 ? sums.mean / sums.component : 0.0;
}

// Whether the rule ends the mode after a pass (the pass limit and a component
// without energy aside), Rilling's fraction being of `interior` samples. The
// S-number rule decides before a pass.
inline bool EndsAfterPass(const SiftOptions& options, const PassSums& sums, std::size_t passes,
                          std::size_t interior)
{
    switch (options.stop) {
    case StopRule::EnergyRatio:
        return EnergyRatio(sums) < options.threshold;
    case StopRule::StandardDeviation:
        return (sums.component != 0.0 ? sums.change / sums.component : 0.0) < options.sd;
    case StopRule::FixedPasses:
        return passes >= options.fixedPasses;
    case StopRule::Rilling:
        return sums.loud2 == 0 &&
               static_cast<double>(sums.loud1) <= options.rilling.alpha * static_cast<double>(interior);
    case StopRule::SNumber:
        break;
    }
    return false;
}

// What the S-number rule reads of the component that the next pass would
// sift, taken before it subtracts anything: whether its counts settled since
// the previous search (from the second search on), and whether they are
// those of a mode.
struct CountsSearch {
    bool settled;
    bool ofAMode;
};

// Sifts one mode pass after pass until a rule of `options` ends it. Passes
// is the component and how a pass is made of it:
//   CountsSearch FindKnots(bool counts): the first half of a pass (the knots
//     of the component as it is); with `counts`, the S-number rule's reading
//     of the component (anything otherwise);
//   PassSums SubtractMean(): the second half, which subtracts the mean
//     envelope and returns the pass's sums.
// `interior` is the number of samples Rilling's fraction is of. The facts'
// reversals are left 0.
template <typename Passes>
ModeFacts SiftPasses(const SiftOptions& options, std::size_t interior, Passes& passes,
                     SiftMonitor* monitor, std::size_t modesDone)
{
    const bool countsFirst = options.stop == StopRule::SNumber;
    std::size_t settled = 0;
    double ratio = 0.0;
    for (std::size_t taken = 0;;) {
        const CountsSearch search = passes.FindKnots(countsFirst);
        if (countsFirst) {
            if (taken > 0)
                settled = search.settled ? settled + 1 : 0;
            if (settled >= options.sNumber && search.ofAMode)
                return {taken, ratio, 0};
        }
        const PassSums sums = passes.SubtractMean();
        ++taken;
        if (monitor != nullptr && !monitor->Proceed(modesDone, taken))
            throw Cancelled();
        ratio = EnergyRatio(sums);
        const bool hasEnergy = sums.component != 0.0;
        if (!hasEnergy || EndsAfterPass(options, sums, taken, interior) || taken >= options.maxPasses)
            return {taken, ratio, 0};
    }
}

} // namespace emd::detail
