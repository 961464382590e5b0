// The decomposition loop: residue update, reversal count, stop tests, sifting.
#include "engine/core/Sifter.h"

#include "engine/core/Checks.h"
#include "engine/core/PowerOfTwo.h"
#include "engine/core/SiftRules.h"

#include <emd/Errors.h>
#include <emd/Progress.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace emd::detail {

namespace {

int SampleCount(std::size_t samples)
{
    CheckSampleCount(samples);
    return static_cast<int>(samples);
}

// The ratio a pass reports: a component with no energy at all has ratio 0.
double EnergyRatio(const PassSums& sums)
{
    return sums.component != 0.0 ? sums.mean / sums.component : 0.0;
}

// Whether the rule ends the mode after a pass (the pass limit and a component
// without energy aside). The S-number rule decides before a pass.
bool EndsAfterPass(const SiftOptions& options, const PassSums& sums, std::size_t passes, int n)
{
    switch (options.stop) {
    case StopRule::EnergyRatio:
        return EnergyRatio(sums) < options.threshold;
    case StopRule::StandardDeviation:
        return (sums.component != 0.0 ? sums.change / sums.component : 0.0) < options.sd;
    case StopRule::FixedPasses:
        return passes >= options.fixedPasses;
    case StopRule::Rilling: {
        const std::size_t interior = n >= 2 ? static_cast<std::size_t>(n) - 2 : 0;
        return sums.loud2 == 0 &&
               static_cast<double>(sums.loud1) <= options.rilling.alpha * static_cast<double>(interior);
    }
    case StopRule::SNumber:
        break;
    }
    return false;
}

// The S-number rule's state over the passes of one mode.
class SNumberCount {
public:
    // Whether the counts of the component that the next pass would sift,
    // taken before it subtracts anything, end the mode.
    bool Ends(const ExtremumCounts& counts, std::size_t s)
    {
        if (searches_ > 0)
            settled_ = CountsSettled(counts, before_) ? settled_ + 1 : 0;
        before_ = counts;
        ++searches_;
        return settled_ >= s && CountsOfAMode(counts);
    }

private:
    ExtremumCounts before_{0, 0, 0};
    std::size_t settled_ = 0;
    std::size_t searches_ = 0;
};

// Whether the residue has become negligible against the signal (see
// SiftOptions): never, where the rules have no such test or take an exact
// number of modes.
class ResidueTest {
public:
    ResidueTest(const SiftOptions& options, const double* signal, std::size_t n, int exponent)
        : on_(!options.modes && options.residueTolerance > 0.0), n_(n), exponent_(exponent),
          limit_(on_ ? options.residueTolerance * options.residueTolerance * EnergyAtScale(signal, n, exponent)
                     : 0.0)
    {
    }

    bool Negligible(const double* residue) const
    {
        return on_ && EnergyAtScale(residue, n_, exponent_) < limit_;
    }

private:
    bool on_;
    std::size_t n_;
    int exponent_;
    double limit_;
};

// Sifting at the signal's own scale keeps every value of a mode within a few
// times the signal's largest; at the scale of the window's absolute rule,
// envelopes of values near the top of the range can pass it.
std::string OverflowMessage(const std::string& what, const SiftOptions& options)
{
    std::string message = what + " of this finite signal does not fit in a double (beyond about 1.8e308)";
    if (options.flatStep == FlatStep::Absolute)
        message += " at the scale it is sifted at; the relative flat step sifts it at its own scale";
    return message;
}

} // namespace

std::size_t CountReversals(const double* v, std::size_t n)
{
    if (n < 3)
        return 0;
    bool previous = Rising(v[1] - v[0]);
    std::size_t count = 0;
    for (std::size_t j = 1; j + 1 < n; ++j) {
        const bool rising = Rising(v[j + 1] - v[j]);
        count += rising != previous;
        previous = rising;
    }
    return count;
}

std::size_t CountReversals(const double* v, std::size_t n, Plateaus plateaus)
{
    return plateaus == Plateaus::Centre ? CountCentreExtrema(v, n) : CountReversals(v, n);
}

Sifter::Sifter(std::size_t samples, std::size_t callerRows)
    : capacity_(samples), kernels_(SampleCount(samples), 3 + static_cast<int>(callerRows)),
      h_(kernels_.rows), upper_(h_ + samples), lower_(upper_ + samples)
{
}

ModeFacts Sifter::Sift(const double* x, std::size_t n, const double* component,
                       const SiftOptions& options, double flatLimit, SiftMonitor* monitor,
                       std::size_t modesDone)
{
    std::copy(component, component + n, h_);
    const int samples = static_cast<int>(n);
    const PassRules rules = RulesOfEachPass(options, flatLimit);
    const bool countsFirst = options.stop == StopRule::SNumber;
    SNumberCount sNumber;
    double ratio = 0.0;
    for (std::size_t passes = 0;;) {
        const PassOutput out{h_, upper_, lower_};
        PassSums sums;
        if (samples < 3) {
            if (countsFirst && sNumber.Ends({0, 0, CountZeroCrossings(h_, n)}, options.sNumber))
                return {passes, ratio, 0};
            sums = SiftPass(x, samples, rules, kernels_, h_, out);
        } else {
            FindKnots(x, samples, rules, h_, kernels_);
            if (countsFirst) {
                const ExtremumCounts counts{static_cast<std::size_t>(kernels_.maxima.interiorCount),
                                            static_cast<std::size_t>(kernels_.minima.interiorCount),
                                            CountZeroCrossings(h_, n)};
                if (sNumber.Ends(counts, options.sNumber))
                    return {passes, ratio, 0};
            }
            sums = SubtractEnvelopeMean(x, samples, rules, kernels_, h_, out);
            if (NeedsRescaling(sums))
                sums = Rescaled(sums, samples, rules.statistics, out);
        }
        ++passes;
        if (monitor != nullptr && !monitor->Proceed(modesDone, passes))
            throw Cancelled();
        ratio = EnergyRatio(sums);
        const bool hasEnergy = sums.component != 0.0;
        if (!hasEnergy || EndsAfterPass(options, sums, passes, samples) || passes >= options.maxPasses)
            return {passes, ratio, 0};
    }
}

ModeFacts Sifter::SiftMode(const double* x, std::size_t n, const double* component,
                           const SiftOptions& options)
{
    return Sift(x, n, component, options, kFlatStep, nullptr, 0);
}

SiftSummary Sifter::Decompose(const double* x, std::size_t n, double* residue,
                              const SiftOptions& options, ModeSink& sink, std::size_t modesBefore,
                              SiftMonitor* monitor)
{
    const bool finite = AllFinite(residue, n);
    int exponent = 0;
    const bool hasScale = LargestExponent(residue, n, exponent);
    const bool scaled = options.flatStep == FlatStep::Relative && hasScale;
    if (scaled)
        ScaleByPowerOfTwo(residue, n, -exponent);
    // The residue test's sums, at the signal's scale: a residue already
    // scaled there is summed as it is.
    const ResidueTest residueTest(options, residue, n, scaled ? 0 : exponent);

    std::size_t taken = 0;
    for (;;) {
        const std::size_t reversals = CountReversals(residue, n, options.plateaus);
        // The reversal test comes first: a count at or below a negative
        // minimum never ends the decomposition.
        const bool done = options.modes
                              ? taken >= *options.modes
                              : static_cast<long long>(reversals) <= options.minExtrema ||
                                    residueTest.Negligible(residue) || modesBefore + taken >= options.maxModes;
        if (done) {
            if (scaled)
                ScaleByPowerOfTwo(residue, n, exponent);
            if (finite && !AllFinite(residue, n))
                throw Overflow(OverflowMessage("the residue", options));
            return {taken, reversals};
        }
        ModeFacts facts = Sift(x, n, residue, options, kFlatStep, monitor, modesBefore + taken);
        facts.reversals = reversals;
        for (std::size_t i = 0; i < n; ++i)
            residue[i] = residue[i] - h_[i];
        if (scaled)
            ScaleByPowerOfTwo(h_, n, exponent);
        if (finite && !AllFinite(h_, n))
            throw Overflow(OverflowMessage("mode " + std::to_string(modesBefore + taken), options));
        sink.TakeMode(h_, n, facts);
        ++taken;
        if (monitor != nullptr && !monitor->Proceed(modesBefore + taken, 0))
            throw Cancelled();
    }
}

} // namespace emd::detail
