// Threads that wait for a job, run it together, and report back.
#include "engine/parallel/WorkerPool.h"

#include <algorithm>
#include <utility>

namespace emd::detail {

std::size_t CoreCount()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

WorkerPool::WorkerPool(int threads)
{
    try {
        for (int t = 0; t < threads; ++t)
            Threads.emplace_back([this, t] { Serve(t); });
    } catch (...) {
        // The threads already started must be joined before the members they
        // use go away.
        {
            std::lock_guard<std::mutex> lock(Mutex);
            Closing = true;
        }
        Wake.notify_all();
        for (std::thread& thread : Threads)
            thread.join();
        throw;
    }
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Closing = true;
    }
    Wake.notify_all();
    for (std::thread& thread : Threads)
        thread.join();
}

int WorkerPool::Size() const
{
    return static_cast<int>(Threads.size());
}

void WorkerPool::Start(std::function<void(int worker)> job)
{
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Job = std::move(job);
        Failure = nullptr;
        Running = Size();
        ++Generation;
    }
    Wake.notify_all();
}

std::exception_ptr WorkerPool::Finish()
{
    std::unique_lock<std::mutex> lock(Mutex);
    Finished.wait(lock, [this] { return Running == 0; });
    Job = nullptr;
    return std::exchange(Failure, nullptr);
}

void WorkerPool::Serve(int worker)
{
    unsigned long seen = 0;
    for (;;) {
        std::function<void(int)> job;
        {
            std::unique_lock<std::mutex> lock(Mutex);
            Wake.wait(lock, [&] { return Closing || Generation != seen; });
            if (Closing)
                return;
            seen = Generation;
            job = Job;
        }
        std::exception_ptr failure;
        try {
            job(worker);
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard<std::mutex> lock(Mutex);
        if (failure && !Failure)
            Failure = failure;
        // This thread lets go of the exception before the caller can learn
        // that the job is over, so that the caller's last reference, not this
        // one, is what frees it.
        failure = nullptr;
        if (--Running == 0)
            Finished.notify_all();
    }
}

} // namespace emd::detail
