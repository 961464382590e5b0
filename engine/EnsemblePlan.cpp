// Checking the options of an ensemble run, and the steps both methods share.
#include "engine/EnsemblePlan.h"

#include "engine/Hht.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace emd::detail {

namespace {

const int kMostModes = 100; // HHT's mode table
// CEEMDAN counts its progress up to members * modes in an int.
const int kMostMembers = std::numeric_limits<int>::max() / kMostModes;
const int kFewestSamples = 3; // fewer have no slope reversal to sift

template <typename T>
[[noreturn]] void Reject(const char* option, const char* rule, T got)
{
    std::ostringstream message;
    message << option << " must be " << rule << ", got " << got;
    throw std::invalid_argument(message.str());
}

// floor(log2 n) - 1 for n >= 1, but at least 1: a dyadic filter bank, which
// is what sifting is to white noise, has about that many bands in n samples.
int DefaultModeCount(int n)
{
    int log2n = 0;
    while ((n >> (log2n + 1)) > 0)
        ++log2n;
    return std::max(1, log2n - 1);
}

int CoreCount()
{
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

} // namespace

EnsemblePlan PlanEnsemble(int n, const double* x, const double* y, const EnsembleOptions& options)
{
    if (n < kFewestSamples)
        Reject("n", "at least 3 (samples)", n);
    if (y == nullptr)
        throw std::invalid_argument("y must not be null");
    if (options.members < 1 || options.members > kMostMembers)
        Reject("members", "1 to 21474836", options.members);
    if (!std::isfinite(options.noise) || options.noise < 0.0)
        Reject("noise", "finite and not negative", options.noise);
    if (options.modes < 0 || options.modes > kMostModes)
        Reject("modes", "0 (for floor(log2 N) - 1) or 1 to 100", options.modes);
    if (options.threads < 0)
        Reject("threads", "0 (one per core) or more", options.threads);
    if (std::isnan(options.threshold))
        throw std::invalid_argument("threshold must not be NaN");

    EnsemblePlan plan;
    plan.samples = n;
    plan.members = options.members;
    plan.noise = options.noise;
    plan.modes = options.modes == 0 ? DefaultModeCount(n) : options.modes;
    plan.seed = options.seed;
    plan.threads = std::min(options.threads == 0 ? CoreCount() : options.threads, plan.members);
    plan.slots = 2 * plan.threads;
    plan.minExtrema = options.minExtrema;
    plan.threshold = options.threshold;
    plan.x.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        plan.x[i] = x != nullptr ? x[i] : static_cast<double>(i);
    plan.y = y;
    return plan;
}

double StandardDeviation(const double* v, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += v[i];
    const double mean = sum / n;
    double squares = 0.0;
    for (int i = 0; i < n; ++i) {
        const double d = v[i] - mean;
        squares += d * d;
    }
    return std::sqrt(squares / n);
}

void SiftModes(HHT& hht, int count)
{
    std::copy(hht.Y, hht.Y + hht.N, hht.Residue);
    while (hht.ModesQty < count) {
        if (hht.CountExtrema(hht.Residue) <= hht.MinExtrema)
            return;
        hht.SiftMode();
        const double* mode = hht.Modes[hht.ModesQty - 1];
        for (int i = 0; i < hht.N; ++i)
            hht.Residue[i] = hht.Residue[i] - mode[i];
    }
}

bool ReportProgress(const EnsembleProgress& progress, int done, int total)
{
    return !progress || progress(done, total);
}

void Accumulate(double* sum, const double* v, int n, bool first)
{
    if (first) {
        std::copy(v, v + n, sum);
        return;
    }
    for (int i = 0; i < n; ++i)
        sum[i] = sum[i] + v[i];
}

} // namespace emd::detail
