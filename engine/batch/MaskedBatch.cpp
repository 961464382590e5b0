// Many signals masked at once: each signal one job, its phases sifted on the
// thread that runs it.
#include <emd/Masked.h>

#include "engine/batch/SignalRun.h"
#include "engine/masked/MaskPlan.h"

#include <vector>

namespace emd {

using namespace detail;

namespace {

// Checks a whole batch before sifting any of it, then runs one masked sift per signal on the
// batch's threads. Both public functions check their options first and then come here, differing
// only in the iteration they pass. The same optional x goes into the check of every signal. Each
// job writes just its own element of the results, so they need no lock and come back in the order
// of the signals.
std::vector<MaskedDecomposition> MaskEach(Span<const Span<const double>> signals,
                                          std::optional<Span<const double>> x, const MaskOptions& options,
                                          const MaskIteration& iteration, const BatchOptions& batch,
                                          const Progress& progress)
{
    // One index buffer per signal, since lengths may differ. The spans in abscissae may point into
    // these buffers, so they must live until the run ends.
    std::vector<std::vector<double>> indices(signals.size());
    std::vector<Span<const double>> abscissae(signals.size());
    CheckEach(signals, [&](std::size_t i) { abscissae[i] = CheckMaskInput(signals[i], x, indices[i]); });
    std::vector<MaskedDecomposition> results(signals.size());
    RunSignals(
        signals.size(), ThreadCount(batch, signals.size()),
        [&](std::size_t i, int) { results[i] = RunMaskSift(signals[i], abscissae[i], options, iteration, 1, {}); },
        progress);
    return results;
}

} // namespace

std::vector<MaskedDecomposition> MaskSiftMany(Span<const Span<const double>> signals,
                                              std::optional<Span<const double>> x, const MaskOptions& options,
                                              const BatchOptions& batch, const Progress& progress)
{
    CheckMaskOptions(options);
    // Tolerance 0 and a limit of one iteration, the two values IteratedMaskSiftMany takes from its
    // options.
    return MaskEach(signals, x, options, {0.0, 1}, batch, progress);
}

std::vector<MaskedDecomposition> IteratedMaskSiftMany(Span<const Span<const double>> signals,
                                                      std::optional<Span<const double>> x,
                                                      const IteratedMaskOptions& options,
                                                      const BatchOptions& batch, const Progress& progress)
{
    CheckMaskOptions(options);
    return MaskEach(signals, x, options.masking, {options.tolerance, options.maxIterations}, batch, progress);
}

} // namespace emd
