// What every batch shares: its checks, which name the signal at fault, its
// thread count, and its run over the signals on the worker pool. Private to
// the engine.
#pragma once

#include <emd/Batch.h>
#include <emd/Progress.h>
#include <emd/Span.h>

#include <cstddef>
#include <functional>

namespace emd::detail {

// Runs check(i) for every signal before any work, naming the signal in what
// it throws.
void CheckEach(Span<const Span<const double>> signals, const std::function<void(std::size_t)>& check);

// The batch's threads, at most one per signal; throws for 0.
std::size_t ThreadCount(const BatchOptions& batch, std::size_t signals);

// Runs job(signal, worker) for every signal on `threads` threads and reports
// each signal done, in signal order, on the calling thread. Every result is
// kept, so no signal waits for a slot: the schedule's slots are the signals.
void RunSignals(std::size_t count, std::size_t threads,
                const std::function<void(std::size_t signal, int worker)>& job, const Progress& progress);

} // namespace emd::detail
