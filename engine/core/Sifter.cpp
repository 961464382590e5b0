// The decomposition loop: residue update, reversal count, stop tests, sifting.
#include "engine/core/Sifter.h"

#include "engine/core/Checks.h"
#include "engine/core/PowerOfTwo.h"
#include "engine/core/SiftLoop.h"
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

// One channel's passes, the fast way (SiftLoop.h): both knot lists in one
// scan, both envelopes fitted together and subtracted in one walk, h written
// over itself.
class OneChannelPasses {
public:
    OneChannelPasses(const double* x, int n, const PassRules& rules, SiftWorkspace& kernels, double* h,
                     const PassOutput& out)
        : x_(x), n_(n), rules_(rules), kernels_(kernels), h_(h), out_(out)
    {
    }

    CountsSearch FindKnots(bool counts)
    {
        if (n_ >= 3)
            detail::FindKnots(x_, n_, rules_, h_, kernels_);
        if (!counts)
            return {false, false};
        const std::size_t n = static_cast<std::size_t>(n_);
        ExtremumCounts now{0, 0, CountZeroCrossings(h_, n)};
        if (n_ >= 3)
            now = {static_cast<std::size_t>(kernels_.maxima.interiorCount),
                   static_cast<std::size_t>(kernels_.minima.interiorCount), now.zeroCrossings};
        const bool settled = CountsSettled(now, before_);
        before_ = now;
        return {settled, CountsOfAMode(now)};
    }

    PassSums SubtractMean()
    {
        if (n_ < 3)
            return SiftPass(x_, n_, rules_, kernels_, h_, out_);
        const PassSums sums = SubtractEnvelopeMean(x_, n_, rules_, kernels_, h_, out_);
        return NeedsRescaling(sums) ? Rescaled(sums, n_, rules_.statistics, out_) : sums;
    }

private:
    const double* x_;
    int n_;
    const PassRules& rules_;
    SiftWorkspace& kernels_;
    double* h_;
    PassOutput out_;
    ExtremumCounts before_{0, 0, 0}; // the S-number rule's counts at the search before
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
    OneChannelPasses passes(x, samples, rules, kernels_, h_, {h_, upper_, lower_});
    return SiftPasses(options, n >= 2 ? n - 2 : 0, passes, monitor, modesDone);
}

ModeFacts Sifter::SiftMode(const double* x, std::size_t n, const double* component,
                           const SiftOptions& options, SiftMonitor* monitor, std::size_t modesDone)
{
    return Sift(x, n, component, options, kFlatStep, monitor, modesDone);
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
