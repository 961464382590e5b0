// Ensemble members computed on any thread, in any order, and folded into the
// ensemble strictly in member order, so that a sum over the members rounds the
// same whatever the thread count.
#pragma once

#include <cstddef>
#include <functional>

namespace emd::detail {

class WorkerPool;

// Member m computes into slot m % Slots, on whichever thread is free; a slot
// is handed to its next member only after Fold has taken the previous one's
// result. So the results waiting to be folded never exceed Slots, however many
// members there are: memory grows with the slot count, not the member count.
struct MemberRun {
    std::size_t Members; // members 0 .. Members-1
    std::size_t Slots;   // >= 1; twice the thread count keeps threads from waiting on a slow member
    // Fills slot with the result of member. Runs on the pool's thread number
    // worker, concurrently for different slots; a thread runs one member at a
    // time, so memory kept per worker serves every member it runs.
    std::function<void(std::size_t member, std::size_t slot, int worker)> Compute;
    // Takes the result of member from slot. Runs on the calling thread, for
    // member 0, 1, 2, ... in that order, one at a time.
    std::function<void(std::size_t member, std::size_t slot)> Fold;
    // Called on the calling thread after each Fold with the count folded so
    // far; false stops the run. May be empty (never stop).
    std::function<bool(std::size_t folded)> Proceed;
};

// Runs every member of run on pool and returns true once all are folded, or
// false as soon as Proceed returns false: no member starts after that, the
// members under way finish, and none of them is folded. An exception thrown by
// Compute (on any thread), Fold or Proceed stops the run the same way and is
// rethrown here once every thread has left the run.
bool RunInMemberOrder(WorkerPool& pool, const MemberRun& run);

// The same run on the calling thread alone, each member computed (as worker
// 0) and folded before the next: for a run that one thread serves, without
// starting one.
bool RunInMemberOrder(const MemberRun& run);

} // namespace emd::detail
