// A fixed set of std::threads that run one job at a time, all of them at once.
#pragma once

#include <emd/Export.h>

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Exported beside the public API: emd::spectral and emd::diagnostics,
// libraries of their own in a shared build, call it.
EMD_EXPORT_BEGIN

namespace emd::detail {

// The threads a run starts by default: one per core, at least one.
std::size_t CoreCount();

// The threads start at construction and sleep between jobs, so a computation
// in several rounds (one per mode) starts its threads once. The destructor
// joins them; it must not run while a job is out (Start without Finish).
class WorkerPool {
public:
    // threads >= 1.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Size() const;

    // Every thread calls job(worker) once, worker being its own number from 0
    // to Size() - 1, so that a job can give each thread memory of its own.
    // Returns at once. One job at a time: call Finish before the next Start.
    void Start(std::function<void(int worker)> job);
    // Waits until every thread has returned from the job. Returns the first
    // exception a thread's call threw (null if none); the others are dropped.
    std::exception_ptr Finish();

private:
    void Serve(int worker);

    std::mutex Mutex;
    std::condition_variable Wake;     // a job is out, or the pool is closing
    std::condition_variable Finished; // the last thread has returned from the job
    std::function<void(int)> Job;
    unsigned long Generation = 0;     // counts the jobs handed out
    int Running = 0;                  // threads still inside the current job
    bool Closing = false;
    std::exception_ptr Failure;
    std::vector<std::thread> Threads;
};

} // namespace emd::detail

EMD_EXPORT_END
