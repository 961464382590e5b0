// Many multichannel signals at once: each one a job, its passes on the
// thread that runs it.
#include <emd/Errors.h>
#include <emd/Multivariate.h>

#include "engine/batch/SignalRun.h"
#include "engine/multivariate/MemdPlan.h"

#include <vector>

namespace emd {

using namespace detail;

// Validates every multichannel signal first, then decomposes each as one job that stores into its
// own element of the results, so the output keeps the input order.
std::vector<MultivariateDecomposition> MemdMany(Span<const std::vector<Span<const double>>> signals,
                                                std::optional<Span<const double>> x, const MemdOptions& options,
                                                const BatchOptions& batch, const Progress& progress)
{
    std::vector<std::vector<double>> indices(signals.size());
    std::vector<Span<const double>> abscissae(signals.size());
    // CheckEach takes signals of a single channel, so its loop is written out here for vectors of
    // channels.
    for (std::size_t i = 0; i < signals.size(); ++i) {
        try {
            abscissae[i] = CheckMemdInput(signals[i], x, indices[i]);
            // The check needs this signal's channel count, so it runs once per signal, and an
            // empty batch leaves the options unchecked.
            CheckMemdOptions(options, signals[i].size());
        } catch (const std::invalid_argument& e) {
            throw SignalError(i, e.what());
        }
    }
    std::vector<MultivariateDecomposition> results(signals.size());
    RunSignals(
        signals.size(), ThreadCount(batch, signals.size()),
        [&](std::size_t i, int) { results[i] = RunMemd(signals[i], abscissae[i], options, 1, {}); }, progress);
    return results;
}

} // namespace emd
