#include "BatchBinding.h"

#include "CallArguments.h"
#include "DecomposeBinding.h"
#include "EnsembleBinding.h"
#include "ProgressHook.h"
#include "SampleArrays.h"
#include "SiftArguments.h"

#include <emd/Batch.h>
#include <emd/Decompose.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Signals {
    std::vector<SampleArray> arrays;
    std::vector<emd::Span<const double>> spans;
};

std::string SignalName(std::size_t i)
{
    return "signal " + std::to_string(i);
}

Signals ReadSignals(const py::object& value)
{
    if (!py::isinstance<py::sequence>(value) || py::isinstance<py::str>(value))
        throw py::type_error("signals must be a sequence of one-dimensional arrays, not " +
                             TypeName(value));
    const auto sequence = py::reinterpret_borrow<py::sequence>(value);
    Signals signals;
    for (std::size_t i = 0; i < sequence.size(); ++i)
        signals.arrays.push_back(AsSamples(sequence[i], SignalName(i).c_str()));
    for (const SampleArray& a : signals.arrays)
        signals.spans.push_back(AsSpan(a));
    return signals;
}

// What every batch function takes besides the options of its signals.
struct BatchCall {
    Signals signals;
    std::optional<SampleArray> x;
    emd::BatchOptions batch;
    py::object progress;
    py::kwargs optionKeywords; // what is left: the options, read per length
};

BatchCall ReadBatchCall(CallArguments& call)
{
    BatchCall b;
    b.signals = ReadSignals(call.TakeRequired("signals"));
    if (const auto xArg = call.Take("x"); xArg && !xArg->is_none())
        b.x = AsSamples(*xArg, "x");
    if (const auto threads = call.Take("threads"))
        b.batch.threads = ReadThreads(*threads);
    const auto progressArg = call.Take("progress");
    b.progress = progressArg ? ReadCallable(*progressArg, "progress") : py::none();
    return b;
}

// The options of each signal, read from the keywords once for each length
// (a preset's rules may depend on it); with no signals they are still read
// once, so that a bad keyword is refused all the same.
template <typename Options>
std::vector<Options> OptionsOfEach(const char* function, const BatchCall& b,
                                   const std::function<Options(CallArguments&, std::size_t)>& read)
{
    const auto readFor = [&](std::size_t samples) {
        CallArguments call(function, py::args(), b.optionKeywords, {});
        Options options = read(call, samples);
        call.RejectUnknown();
        return options;
    };
    if (b.signals.spans.empty())
        readFor(0);
    std::map<std::size_t, Options> byLength;
    std::vector<Options> each;
    for (const emd::Span<const double>& signal : b.signals.spans) {
        auto found = byLength.find(signal.size());
        if (found == byLength.end())
            found = byLength.emplace(signal.size(), readFor(signal.size())).first;
        each.push_back(found->second);
    }
    return each;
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

using EnsembleMany = std::vector<emd::Decomposition> (*)(
    emd::Span<const emd::Span<const double>>, std::optional<emd::Span<const double>>,
    emd::Span<const emd::EnsembleOptions>, const emd::BatchOptions&, const emd::Progress&);

py::list EnsembleManyCall(const char* function, EnsembleMany many, const py::args& args,
                          const py::kwargs& kwargs)
{
    CallArguments call(function, args, kwargs, {"signals", "x"});
    BatchCall b = ReadBatchCall(call);
    b.optionKeywords = call.Rest();
    const std::vector<emd::EnsembleOptions> options = OptionsOfEach<emd::EnsembleOptions>(
        function, b, [](CallArguments& c, std::size_t n) { return TakeEnsembleOptions(c, n); });

    std::vector<emd::Decomposition> results = RunBatch(b.progress, [&](const emd::Progress& p) {
        return many(b.signals.spans, AsSpan(b.x), options, b.batch, p);
    });
    py::list list;
    for (std::size_t i = 0; i < results.size(); ++i)
        list.append(ToPython(std::move(results[i]), EnsembleKeywords(options[i], b.signals.spans[i].size())));
    return list;
}

} // namespace

py::list DecomposeManyCall(const py::args& args, const py::kwargs& kwargs)
{
    const char* const function = "decompose_many";
    CallArguments call(function, args, kwargs, {"signals", "x"});
    BatchCall b = ReadBatchCall(call);
    const auto checkFinite = call.Take("check_finite");
    const bool finiteOnly = !checkFinite || ReadBool(*checkFinite, "check_finite");
    b.optionKeywords = call.Rest();
    const std::vector<emd::SiftOptions> options = OptionsOfEach<emd::SiftOptions>(
        function, b,
        [](CallArguments& c, std::size_t n) { return TakeSiftOptions(c, n, SiftingFace::Single); });
    for (std::size_t i = 0; finiteOnly && i < b.signals.spans.size(); ++i) {
        try {
            emd::CheckFinite(b.signals.spans[i], "y");
        } catch (const std::invalid_argument& e) {
            throw py::value_error(SignalName(i) + ": " + e.what());
        }
    }

    std::vector<emd::Decomposition> results = RunBatch(b.progress, [&](const emd::Progress& p) {
        return emd::DecomposeManyPerSignal(b.signals.spans, AsSpan(b.x), options, b.batch, p);
    });
    py::list list;
    for (std::size_t i = 0; i < results.size(); ++i)
        list.append(ToPython(std::move(results[i]), SiftKeywords(options[i], SiftingFace::Single)));
    return list;
}

py::tuple DecomposePaddedCall(const py::args& args, const py::kwargs& kwargs)
{
    const char* const function = "_decompose_padded";
    CallArguments call(function, args, kwargs, {"signals", "x", "rows"});
    using Table = py::array_t<double, py::array::c_style | py::array::forcecast>;
    const Table table = Table::ensure(call.TakeRequired("signals"));
    if (!table || table.ndim() != 2)
        throw py::value_error("signals must be a two-dimensional array of reals, one signal a row");
    const auto count = static_cast<std::size_t>(table.shape(0));
    const auto n = static_cast<std::size_t>(table.shape(1));
    std::optional<SampleArray> x;
    if (const auto xArg = call.Take("x"); xArg && !xArg->is_none())
        x = AsSamples(*xArg, "x");
    const auto rows = static_cast<std::size_t>(
        ReadInteger(call.TakeRequired("rows"), "rows", 0, std::numeric_limits<std::int64_t>::max(),
                    "0 or more"));
    emd::BatchOptions batch;
    if (const auto threads = call.Take("threads"))
        batch.threads = ReadThreads(*threads);
    const auto progressArg = call.Take("progress");
    py::object progress = progressArg ? ReadCallable(*progressArg, "progress") : py::none();
    const auto checkFinite = call.Take("check_finite");
    const bool finiteOnly = !checkFinite || ReadBool(*checkFinite, "check_finite");
    const emd::SiftOptions options = TakeSiftOptions(call, n, SiftingFace::Single);
    call.RejectUnknown();

    std::vector<emd::Span<const double>> signals;
    for (std::size_t i = 0; i < count; ++i) {
        signals.emplace_back(table.data() + i * n, n);
        if (finiteOnly) {
            try {
                emd::CheckFinite(signals.back(), "y");
            } catch (const std::invalid_argument& e) {
                throw py::value_error(SignalName(i) + ": " + e.what());
            }
        }
    }
    // Zeroed by the system as the rows are first written.
    const py::module_ numpy = py::module_::import("numpy");
    py::array_t<double> modes = numpy.attr("zeros")(py::make_tuple(count, rows, n));
    py::array_t<double> residues = numpy.attr("empty")(py::make_tuple(count, n));
    std::vector<std::size_t> counts(count);
    const emd::PaddedModes out{{modes.mutable_data(), count * rows * n},
                               {residues.mutable_data(), count * n},
                               counts,
                               rows};
    RunBatch(std::move(progress), [&](const emd::Progress& p) {
        emd::DecomposeManyInto(signals, AsSpan(x), options, out, batch, p);
    });
    py::array_t<std::int64_t> countArray(static_cast<py::ssize_t>(count));
    std::copy(counts.begin(), counts.end(), countArray.mutable_data());
    return py::make_tuple(modes, residues, countArray);
}

py::list EemdManyCall(const py::args& args, const py::kwargs& kwargs)
{
    return EnsembleManyCall("eemd_many", &emd::EemdManyPerSignal, args, kwargs);
}

py::list CeemdanManyCall(const py::args& args, const py::kwargs& kwargs)
{
    return EnsembleManyCall("ceemdan_many", &emd::CeemdanManyPerSignal, args, kwargs);
}
