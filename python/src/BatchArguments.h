// What every batch function of the module reads besides the options of its
// signals: the signals, how messages name them, the abscissae they share,
// the threads and the progress callback; and the run of a batch with the
// interpreter lock released.
#pragma once

#include "CallArguments.h"
#include "ProgressHook.h"
#include "SampleArrays.h"

#include <emd/Batch.h>
#include <emd/Progress.h>
#include <emd/Span.h>

#include <pybind11/pybind11.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace py = pybind11;

// The signals of a batch, and the arrays that hold them.
struct Signals {
    std::vector<SampleArray> arrays;
    std::vector<emd::Span<const double>> spans;
};

// How messages name signal i: "signal i", or "signal " and what names(i)
// gives, for a batch whose signals the caller knows by other indices (those
// of its array's shape, or of a block's place in a larger array).
std::string SignalName(const py::object& names, std::size_t i);

// A sequence of one-dimensional arrays, each named as SignalName names it.
Signals ReadSignals(const py::object& value, const py::object& names);

// What every batch function takes besides the options of its signals.
struct BatchCall {
    Signals signals;
    py::object names = py::none(); // or names(i) for signal i in messages
    std::optional<SampleArray> x;
    emd::BatchOptions batch;
    py::object progress;
    py::kwargs optionKeywords; // what is left: the options, read per length
};

// Refuses the first signal that is not finite, naming it and the sample.
void CheckEachFinite(const BatchCall& b);

// signal_names, then the signals (which readSignals reads), then x (or fs
// and start), threads and progress.
BatchCall ReadBatchCall(CallArguments& call, Signals (*readSignals)(const py::object&, const py::object&));

// signal_names alone, for a batch whose signals are read otherwise.
py::object ReadSignalNames(CallArguments& call);
// x (or fs and start) for signals of these lengths, threads and progress,
// into b.
void ReadBatchSettings(CallArguments& call, const std::vector<std::size_t>& lengths, BatchCall& b);

// The options of every signal of a batch, read from its keywords once for
// each length (a preset's rules may follow it; with no signals, once all the
// same, so that a bad keyword is refused) by take, for a method whose
// options serve the whole batch: ValueError where they differ with the
// length.
template <typename Options>
Options OneOptions(const std::string& function, const std::vector<std::size_t>& lengths, const py::kwargs& keywords,
                   Options (*take)(CallArguments&, std::size_t), py::dict (*keywordsOf)(const Options&))
{
    std::set<std::size_t> distinct(lengths.begin(), lengths.end());
    if (distinct.empty())
        distinct.insert(0);
    std::optional<Options> options;
    py::dict first;
    for (const std::size_t n : distinct) {
        CallArguments call(function, py::args(), keywords, {});
        Options read = take(call, n);
        call.RejectUnknown();
        const py::dict readKeywords = keywordsOf(read);
        if (!options) {
            options = read;
            first = readKeywords;
        } else if (!readKeywords.equal(first)) {
            throw py::value_error(function + ": the options follow the signals' length (a preset's mode count), "
                                  "and these differ in length: one batch per length");
        }
    }
    return *options;
}

// Runs the batch with the interpreter lock released, handing the callback
// each signal done; what the callback raised comes back as it was.
template <typename Run>
auto RunBatch(py::object progress, const Run& run)
{
    ProgressHook hook(std::move(progress), 1);
    py::gil_scoped_release unlocked;
    try {
        return run(std::ref(hook));
    } catch (const emd::Cancelled&) {
        py::gil_scoped_acquire locked;
        hook.RethrowRaised();
        throw;
    }
}
