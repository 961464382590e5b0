// Claims members in order, computes them on the pool, folds them in order.
#include "engine/parallel/MemberOrder.h"

#include "engine/parallel/WorkerPool.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

namespace emd::detail {

namespace {

// What the threads and the folding caller share, under one mutex.
struct Schedule {
    // A slot that holds no member's result.
    static constexpr std::size_t kEmpty = static_cast<std::size_t>(-1);

    explicit Schedule(std::size_t slots) : filledBy(slots, kEmpty) {}

    std::mutex mutex;
    std::condition_variable changed;
    std::size_t nextClaim = 0;         // the next member a thread may take
    std::size_t folded = 0;            // members folded so far
    std::vector<std::size_t> filledBy; // per slot: the member whose result waits there, or kEmpty
    bool stopped = false;      // cancelled, or something threw
};

void ComputeMembers(Schedule& schedule, const MemberRun& run, int worker)
{
    for (;;) {
        std::size_t member = 0;
        {
            std::unique_lock<std::mutex> lock(schedule.mutex);
            schedule.changed.wait(lock, [&] {
                return schedule.stopped || schedule.nextClaim >= run.Members ||
                       schedule.nextClaim < schedule.folded + run.Slots;
            });
            if (schedule.stopped || schedule.nextClaim >= run.Members)
                return;
            member = schedule.nextClaim++;
        }
        const std::size_t slot = member % run.Slots;
        try {
            run.Compute(member, slot, worker);
        } catch (...) {
            {
                std::lock_guard<std::mutex> lock(schedule.mutex);
                schedule.stopped = true;
            }
            schedule.changed.notify_all();
            throw; // the pool keeps it for the caller
        }
        {
            std::lock_guard<std::mutex> lock(schedule.mutex);
            schedule.filledBy[slot] = member;
        }
        schedule.changed.notify_all();
    }
}

// False when the run stopped before member was ready.
bool AwaitMember(Schedule& schedule, std::size_t member, std::size_t slot)
{
    std::unique_lock<std::mutex> lock(schedule.mutex);
    schedule.changed.wait(lock, [&] {
        return schedule.stopped || schedule.filledBy[slot] == member;
    });
    return !schedule.stopped;
}

void Stop(Schedule& schedule)
{
    {
        std::lock_guard<std::mutex> lock(schedule.mutex);
        schedule.stopped = true;
    }
    schedule.changed.notify_all();
}

} // namespace

bool RunInMemberOrder(WorkerPool& pool, const MemberRun& run)
{
    Schedule schedule(run.Slots);
    pool.Start([&](int worker) { ComputeMembers(schedule, run, worker); });

    bool complete = true;
    std::exception_ptr failure;
    try {
        for (std::size_t member = 0; member < run.Members; ++member) {
            const std::size_t slot = member % run.Slots;
            if (!AwaitMember(schedule, member, slot)) {
                complete = false; // a thread failed; Finish reports why
                break;
            }
            run.Fold(member, slot);
            const bool proceed = !run.Proceed || run.Proceed(member + 1);
            {
                std::lock_guard<std::mutex> lock(schedule.mutex);
                schedule.filledBy[slot] = Schedule::kEmpty;
                ++schedule.folded;
                schedule.stopped = schedule.stopped || !proceed;
            }
            schedule.changed.notify_all();
            if (!proceed) {
                complete = false;
                break;
            }
        }
    } catch (...) {
        failure = std::current_exception();
        Stop(schedule);
    }
    // The threads use schedule and run: they must all be out before either goes.
    const std::exception_ptr threadFailure = pool.Finish();
    if (failure)
        std::rethrow_exception(failure);
    if (threadFailure)
        std::rethrow_exception(threadFailure);
    return complete;
}

bool RunInMemberOrder(const MemberRun& run)
{
    for (std::size_t member = 0; member < run.Members; ++member) {
        const std::size_t slot = member % run.Slots;
        run.Compute(member, slot, 0);
        run.Fold(member, slot);
        if (run.Proceed && !run.Proceed(member + 1))
            return false;
    }
    return true;
}

} // namespace emd::detail
