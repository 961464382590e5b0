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

// The S-number rule's state over the passes of one mode.
class SNumberCount {
public:
    // Whether the counts of the component that the next pass would sift,
    // taken before it subtracts anything, end the mode; `ofAMode` says
    // whether those counts are those of a mode.
    bool Ends(const ExtremumCounts& counts, std::size_t s, bool ofAMode)
    {
        if (searches_ > 0)
            settled_ = CountsSettled(counts, before_) ? settled_ + 1 : 0;
        before_ = counts;
        ++searches_;
        return settled_ >= s && ofAMode;
    }

private:
    ExtremumCounts before_{0, 0, 0};
    std::size_t settled_ = 0;
    std::size_t searches_ = 0;
};

// Sifts one mode pass after pass until a rule of `options` ends it. Passes
// is the component and how a pass is made of it:
//   bool FindKnots(bool counts, ExtremumCounts& c): the first half of a pass
//     (the knots of the component as it is); with `counts`, c gets the counts
//     the S-number rule compares, and the call returns whether they are those
//     of a mode;
//   PassSums SubtractMean(): the second half, which subtracts the mean
//     envelope and returns the pass's sums.
// `interior` is the number of samples Rilling's fraction is of. The facts'
// reversals are left 0.
template <typename Passes>
ModeFacts SiftPasses(const SiftOptions& options, std::size_t interior, Passes& passes,
                     SiftMonitor* monitor, std::size_t modesDone)
{
    const bool countsFirst = options.stop == StopRule::SNumber;
    SNumberCount sNumber;
    double ratio = 0.0;
    for (std::size_t taken = 0;;) {
        ExtremumCounts counts{0, 0, 0};
        const bool ofAMode = passes.FindKnots(countsFirst, counts);
        if (countsFirst && sNumber.Ends(counts, options.sNumber, ofAMode))
            return {taken, ratio, 0};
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
