// Many signals on the worker pool: each one a job of its own, with the
// sifting workspace of the thread that runs it.
#include <emd/Batch.h>

#include "engine/batch/SignalRun.h"
#include "engine/core/Checks.h"
#include "engine/core/DecomposeWith.h"
#include "engine/ensemble/EnsemblePlan.h"
#include "engine/parallel/WorkerPool.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

namespace emd {

using namespace detail;

namespace {

// Options given once for every signal, or one for each.
template <typename Options>
class EachSignalsOptions {
public:
    explicit EachSignalsOptions(const Options& shared) : options_(&shared, 1), shared_(true) {}
    EachSignalsOptions(Span<const Options> each, std::size_t signals)
        : options_(each), shared_(false)
    {
        if (each.size() != signals)
            throw std::invalid_argument("options must be given for each of the " +
                                        std::to_string(signals) + " signals, not " +
                                        std::to_string(each.size()));
    }

    const Options& operator[](std::size_t signal) const { return options_[shared_ ? 0 : signal]; }

private:
    Span<const Options> options_;
    bool shared_;
};

// One sifting workspace of `samples` samples for each of `threads` workers.
std::vector<std::unique_ptr<Sifter>> Workspaces(std::size_t threads, std::size_t samples)
{
    std::vector<std::unique_ptr<Sifter>> sifters;
    for (std::size_t t = 0; t < threads; ++t)
        sifters.push_back(std::make_unique<Sifter>(samples));
    return sifters;
}

// Hands each mode to its row of a padded array, and its facts beside it,
// while there are rows; counts them all.
class PaddedRows final : public ModeSink {
public:
    PaddedRows(double* rows, ModeFacts* facts, std::size_t capacity)
        : rows_(rows), facts_(facts), capacity_(capacity)
    {
    }

    void TakeMode(const double* mode, std::size_t n, const ModeFacts& facts) override
    {
        if (taken_ < capacity_) {
            std::copy(mode, mode + n, rows_ + taken_ * n);
            if (facts_ != nullptr)
                facts_[taken_] = facts;
        }
        ++taken_;
    }

    std::size_t Taken() const { return taken_; }

private:
    double* rows_;
    ModeFacts* facts_;
    std::size_t capacity_;
    std::size_t taken_ = 0;
};

using EnsembleMethod = Decomposition (*)(Span<const double>, std::optional<Span<const double>>,
                                         const EnsembleOptions&, const Progress&);

std::vector<Decomposition> EnsembleMany(EnsembleMethod method,
                                        Span<const Span<const double>> signals,
                                        std::optional<Span<const double>> x,
                                        const EachSignalsOptions<EnsembleOptions>& options,
                                        const BatchOptions& batch, const Progress& progress)
{
    CheckEach(signals, [&](std::size_t i) { PlanEnsemble(signals[i], x, options[i]); });
    const std::size_t threads = ThreadCount(batch, signals.size());
    // The signals share the threads; where there are fewer signals than
    // threads, each ensemble runs its members on its share of them.
    const std::size_t signalCount = std::max<std::size_t>(1, signals.size());
    const std::size_t threadsEach =
        std::max<std::size_t>(1, batch.threads.value_or(CoreCount()) / signalCount);
    std::vector<Decomposition> results(signals.size());
    RunSignals(
        signals.size(), threads,
        [&](std::size_t i, int) {
            EnsembleOptions alone = options[i];
            alone.threads = threadsEach;
            results[i] = method(signals[i], x, alone, {});
        },
        progress);
    return results;
}

std::vector<Decomposition> DecomposeEach(Span<const Span<const double>> signals,
                                         std::optional<Span<const double>> x,
                                         const EachSignalsOptions<SiftOptions>& options,
                                         const BatchOptions& batch, const Progress& progress)
{
    std::size_t longest = 0;
    CheckEach(signals, [&](std::size_t i) {
        CheckSiftOptions(options[i]);
        CheckSampleCount(signals[i].size());
        if (x)
            CheckAbscissae(*x, signals[i].size());
        longest = std::max(longest, signals[i].size());
    });
    const std::size_t threads = ThreadCount(batch, signals.size());

    // Without x, the sample indices of the longest signal serve every one.
    std::vector<double> indices;
    const Span<const double> abscissae = ResolveAbscissae(x, x ? x->size() : longest, indices);
    const std::vector<std::unique_ptr<Sifter>> sifters = Workspaces(threads, longest);

    // The results are made here, on the calling thread, and only filled by
    // the workers: memory a worker's allocator hands out and the caller frees
    // would go back to that worker's arena, which gives it back to the
    // system, and the next batch would fault it in afresh.
    std::vector<Decomposition> results;
    results.reserve(signals.size());
    for (const Span<const double>& signal : signals)
        results.push_back(ResultFor(signal));
    RunSignals(
        signals.size(), threads,
        [&](std::size_t i, int worker) {
            DecomposeInto(*sifters[static_cast<std::size_t>(worker)], results[i],
                          {abscissae.data(), signals[i].size()}, options[i]);
        },
        progress);
    return results;
}

} // namespace

std::vector<Decomposition> DecomposeMany(Span<const Span<const double>> signals,
                                         std::optional<Span<const double>> x,
                                         const SiftOptions& options, const BatchOptions& batch,
                                         const Progress& progress)
{
    CheckSiftOptions(options);
    return DecomposeEach(signals, x, EachSignalsOptions<SiftOptions>(options), batch, progress);
}

std::vector<Decomposition> DecomposeManyPerSignal(Span<const Span<const double>> signals,
                                                  std::optional<Span<const double>> x,
                                                  Span<const SiftOptions> options,
                                                  const BatchOptions& batch,
                                                  const Progress& progress)
{
    return DecomposeEach(signals, x, EachSignalsOptions<SiftOptions>(options, signals.size()),
                         batch, progress);
}

void DecomposeManyInto(Span<const Span<const double>> signals, std::optional<Span<const double>> x,
                       const SiftOptions& options, const PaddedModes& out, const BatchOptions& batch,
                       const Progress& progress)
{
    CheckSiftOptions(options);
    const std::size_t count = signals.size();
    const std::size_t n = count > 0 ? signals[0].size() : 0;
    const std::size_t modeLimit = options.modes ? *options.modes : options.maxModes;
    if (modeLimit > out.rows && !out.moreModesThanRows)
        throw std::invalid_argument("rows must be at least the modes a signal may have (" +
                                    std::to_string(modeLimit) + "), got " + std::to_string(out.rows));
    CheckEach(signals, [&](std::size_t i) {
        if (signals[i].size() != n)
            throw std::invalid_argument("every signal must have " + std::to_string(n) +
                                        " samples, as signal 0 has, not " +
                                        std::to_string(signals[i].size()));
        CheckSampleCount(n);
        if (x)
            CheckAbscissae(*x, n);
    });
    if (out.modes.size() != count * out.rows * n || out.residues.size() != count * n ||
        out.counts.size() != count)
        throw std::invalid_argument("the padded arrays must hold " + std::to_string(count) +
                                    " signals of " + std::to_string(out.rows) + " rows of " +
                                    std::to_string(n) + " samples");
    if ((!out.facts.empty() && out.facts.size() != count * out.rows) ||
        (!out.residueReversals.empty() && out.residueReversals.size() != count))
        throw std::invalid_argument("the facts must be given for " + std::to_string(count) +
                                    " signals of " + std::to_string(out.rows) +
                                    " rows, and the residue reversals for each signal, or not at all");
    const std::size_t threads = ThreadCount(batch, count);

    std::vector<double> indices;
    const Span<const double> abscissae = ResolveAbscissae(x, n, indices);
    const std::vector<std::unique_ptr<Sifter>> sifters = Workspaces(threads, n);
    RunSignals(
        count, threads,
        [&](std::size_t i, int worker) {
            double* residue = out.residues.data() + i * n;
            std::copy(signals[i].begin(), signals[i].end(), residue);
            double* modes = out.modes.data() + i * out.rows * n;
            PaddedRows rows(modes, out.facts.empty() ? nullptr : out.facts.data() + i * out.rows,
                            out.rows);
            const SiftSummary summary = sifters[static_cast<std::size_t>(worker)]->Decompose(
                abscissae.data(), n, residue, options, rows);
            out.counts[i] = rows.Taken();
            if (!out.residueReversals.empty())
                out.residueReversals[i] = summary.residueReversals;
            if (out.zeroUnusedRows && rows.Taken() < out.rows)
                std::fill(modes + rows.Taken() * n, modes + out.rows * n, 0.0);
        },
        progress);
}

std::vector<Decomposition> EemdMany(Span<const Span<const double>> signals,
                                    std::optional<Span<const double>> x,
                                    const EnsembleOptions& options, const BatchOptions& batch,
                                    const Progress& progress)
{
    return EnsembleMany(&Eemd, signals, x, EachSignalsOptions<EnsembleOptions>(options), batch,
                        progress);
}

std::vector<Decomposition> EemdManyPerSignal(Span<const Span<const double>> signals,
                                             std::optional<Span<const double>> x,
                                             Span<const EnsembleOptions> options,
                                             const BatchOptions& batch,
                                             const Progress& progress)
{
    return EnsembleMany(&Eemd, signals, x,
                        EachSignalsOptions<EnsembleOptions>(options, signals.size()), batch,
                        progress);
}

std::vector<Decomposition> CeemdanMany(Span<const Span<const double>> signals,
                                       std::optional<Span<const double>> x,
                                       const EnsembleOptions& options, const BatchOptions& batch,
                                       const Progress& progress)
{
    return EnsembleMany(&Ceemdan, signals, x, EachSignalsOptions<EnsembleOptions>(options), batch,
                        progress);
}

std::vector<Decomposition> CeemdanManyPerSignal(Span<const Span<const double>> signals,
                                                std::optional<Span<const double>> x,
                                                Span<const EnsembleOptions> options,
                                             const BatchOptions& batch,
                                                const Progress& progress)
{
    return EnsembleMany(&Ceemdan, signals, x,
                        EachSignalsOptions<EnsembleOptions>(options, signals.size()), batch,
                        progress);
}

} // namespace emd
