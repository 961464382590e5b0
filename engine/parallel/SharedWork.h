// One job shared among threads: the calling thread alone for one, a worker
// pool for more. Private to the library.
#pragma once

#include "engine/parallel/WorkerPool.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <limits>
#include <optional>

namespace emd::detail {

// Below this many values in all, starting threads costs more than it saves.
inline constexpr std::size_t kSmallestShared = std::size_t{1} << 15;

// The threads a run over `items` rows of `values` values in all shares them
// among: the caller's alone for small inputs; otherwise as requested (at
// least 1, which the caller has checked; by default one per core), at most
// one per row.
inline std::size_t SharedThreadCount(std::optional<std::size_t> requested, std::size_t items, std::size_t values)
{
    if (values < kSmallestShared)
        return 1;
    const auto most = static_cast<std::size_t>(std::numeric_limits<int>::max());
    return std::min({requested.value_or(CoreCount()), items, most});
}

// Calls work(worker) once on each of `threads` threads (threads >= 1, at
// most INT_MAX), worker from 0 to threads - 1, and returns when every call
// has; rethrows the first exception a call threw.
inline void RunShared(std::size_t threads, const std::function<void(int worker)>& work)
{
    if (threads <= 1) {
        work(0);
        return;
    }
    WorkerPool pool(static_cast<int>(threads));
    pool.Start(work);
    if (const std::exception_ptr failure = pool.Finish())
        std::rethrow_exception(failure);
}

} // namespace emd::detail
