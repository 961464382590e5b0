// The run of a batch over its signals.
#include "engine/batch/SignalRun.h"

#include "engine/ensemble/EnsemblePlan.h"
#include "engine/parallel/MemberOrder.h"
#include "engine/parallel/WorkerPool.h"

#include <emd/Errors.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace emd::detail {

// Turns a batch into ordered checks and a pooled run. CheckEach stops at the first signal refused,
// ThreadCount sizes the pool, and RunSignals hands the jobs to the member-order schedule with each
// signal as a member.
void CheckEach(Span<const Span<const double>> signals, const std::function<void(std::size_t)>& check)
{
    for (std::size_t i = 0; i < signals.size(); ++i) {
        try {
            check(i);
        } catch (const std::invalid_argument& e) {
            // Only std::invalid_argument gains the signal's index; other exceptions pass through
            // unchanged.
            throw SignalError(i, e.what());
        }
    }
}

std::size_t ThreadCount(const BatchOptions& batch, std::size_t signals)
{
    if (batch.threads && *batch.threads < 1)
        throw std::invalid_argument("threads must be at least 1, got 0");
    // The outer max keeps one thread for an empty batch: a request for 8 gives 3 for 3 signals and
    // 1 for none.
    return std::max<std::size_t>(1, std::min(batch.threads.value_or(CoreCount()), signals));
}

void RunSignals(std::size_t count, std::size_t threads,
                const std::function<void(std::size_t signal, int worker)>& job, const Progress& progress)
{
    if (count == 0)
        return;
    MemberRun run;
    run.Members = count;
    run.Slots = count;
    run.Compute = [&](std::size_t signal, std::size_t, int worker) { job(signal, worker); };
    // Nothing is left to fold, because the job has already stored its result.
    run.Fold = [](std::size_t, std::size_t) {};
    run.Proceed = [&](std::size_t done) { return ReportProgress(progress, done, count); };
    WorkerPool pool(static_cast<int>(threads));
    if (!RunInMemberOrder(pool, run))
        throw Cancelled();
}

} // namespace emd::detail
