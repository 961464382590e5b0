// Checking the options of an ensemble run, and the steps both methods share.
#include "engine/ensemble/EnsemblePlan.h"

#include "engine/core/Checks.h"
#include "engine/core/PowerOfTwo.h"
#include "engine/parallel/WorkerPool.h"

#include <emd/Errors.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

namespace emd::detail {

namespace {

const std::size_t kFewestSamples = 3; // fewer have no slope reversal to sift

template <typename T>
[[noreturn]] void Reject(const char* option, const char* rule, T got)
{
    std::ostringstream message;
    message << option << " must be " << rule << ", got " << got;
    throw std::invalid_argument(message.str());
}

} // namespace

EnsemblePlan PlanEnsemble(Span<const double> y, std::optional<Span<const double>> x,
                          const EnsembleOptions& options)
{
    const std::size_t n = y.size();
    if (n < kFewestSamples)
        throw std::invalid_argument("y must have at least 3 samples, got " + std::to_string(n));
    if (y.data() == nullptr)
        throw std::invalid_argument("y must not be null");
    // A value that is not finite would turn every member's modes into NaN or
    // zeros without a word.
    CheckFinite(y, "y");
    if (x)
        CheckAbscissae(*x, n);
    CheckOptions(kEnsembleOptionTable, options);
    if (options.threads && *options.threads < 1)
        Reject("threads", "at least 1", *options.threads);
    CheckSiftOptions(options.sifting);
    if (options.sifting.modes)
        Reject("sifting.modes", "empty (an ensemble takes `modes` modes)", *options.sifting.modes);

    EnsemblePlan plan;
    plan.samples = n;
    plan.members = options.members;
    plan.noise = options.noise;
    plan.modes = options.modes ? *options.modes : emd::DefaultModeCount(n);
    // CEEMDAN's progress counts members times modes.
    if (plan.members > std::numeric_limits<std::size_t>::max() / plan.modes)
        Reject("members", "at most 2^64 / modes", options.members);
    plan.seed = options.seed;
    plan.threads = std::min(options.threads ? *options.threads : CoreCount(), plan.members);
    plan.slots = 2 * plan.threads;
    plan.sifting = options.sifting;
    plan.sifting.maxModes = plan.modes;
    std::vector<double> indices;
    const Span<const double> abscissae = ResolveAbscissae(x, n, indices);
    plan.x.assign(abscissae.begin(), abscissae.end());
    plan.y = y.data();
    // A member is the signal plus up to about 12 times noise * sigma, and
    // the means are sums of many members: where those could pass the top of
    // the double range, the run works on y * 2^-g.
    int exponent = 0;
    if (LargestExponent(y.data(), n, exponent)) {
        const int scale = exponent + (options.noise > 1.0 ? std::ilogb(options.noise) : 0);
        if (scale > kLargestUnscaledExponent) {
            plan.exponent = scale;
            plan.scaledY.assign(y.begin(), y.end());
            ScaleByPowerOfTwo(plan.scaledY.data(), n, -scale);
            plan.y = plan.scaledY.data();
        }
    }
    return plan;
}

void ScaleBack(const EnsemblePlan& plan, Decomposition& result)
{
    if (plan.exponent != 0) {
        ScaleByPowerOfTwo(result.modes.data(), result.modes.size(), plan.exponent);
        ScaleByPowerOfTwo(result.residue.data(), result.residue.size(), plan.exponent);
    }
    for (const std::vector<double>* values : {&result.modes, &result.residue})
        for (const double v : *values)
            if (!std::isfinite(v))
                throw Overflow("the ensemble's modes of this finite signal do not fit in a double (beyond about "
                               "1.8e308): with noise of " + NumberText(plan.noise) +
                               " times its standard deviation added, its members pass the top of the range");
}

std::vector<std::unique_ptr<Sifter>> WorkerSifters(const EnsemblePlan& plan)
{
    std::vector<std::unique_ptr<Sifter>> sifters;
    for (std::size_t t = 0; t < plan.threads; ++t)
        sifters.push_back(std::make_unique<Sifter>(plan.samples));
    return sifters;
}

// The sums are taken of v * 2^-e, 2^e the largest magnitude's power of two,
// and the root scaled back: each step scales exactly, so this is the plain
// sums' value wherever they stay in the normal range, while squares of
// values above about 1e154 no longer overflow, nor those below 1e-154 lose
// their digits.
double StandardDeviation(const double* v, std::size_t n)
{
    int exponent = 0;
    LargestExponent(v, n, exponent);
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        sum += TimesPowerOfTwo(v[i], -exponent);
    const double count = static_cast<double>(n);
    const double mean = sum / count;
    double squares = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double d = TimesPowerOfTwo(v[i], -exponent) - mean;
        squares += d * d;
    }
    return TimesPowerOfTwo(std::sqrt(squares / count), exponent);
}

void ModeRowsSink::TakeMode(const double* mode, std::size_t n, const ModeFacts&)
{
    std::copy(mode, mode + n, rows_ + count_ * n);
    ++count_;
}

bool ReportProgress(const Progress& progress, std::size_t done, std::size_t total)
{
    return !progress || progress(done, total);
}

void Accumulate(double* sum, const double* v, std::size_t n, bool first)
{
    if (first) {
        std::copy(v, v + n, sum);
        return;
    }
    for (std::size_t i = 0; i < n; ++i)
        sum[i] = sum[i] + v[i];
}

void DivideByMembers(std::vector<double>& sums, std::size_t members)
{
    const double count = static_cast<double>(members);
    for (double& v : sums)
        v = v / count;
}

} // namespace emd::detail
