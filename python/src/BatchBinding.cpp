#include "BatchBinding.h"

#include "BatchArguments.h"
#include "CallArguments.h"
#include "DecomposeBinding.h"
#include "EnsembleBinding.h"
#include "ProgressHook.h"
#include "SampleArrays.h"
#include "SiftArguments.h"
#include "TimeAxis.h"

#include <emd/Batch.h>
#include <emd/Decompose.h>
#include <emd/Ensemble.h>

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

using Table = py::array_t<double, py::array::c_style | py::array::forcecast>;

// The rows of a two-dimensional array of reals, one signal a row.
Signals ReadRows(const py::object& value, const py::object&)
{
    const Table table = Table::ensure(value);
    if (!table || table.ndim() != 2)
        throw py::value_error("signals must be a two-dimensional array of reals, one signal a row");
    const auto n = static_cast<std::size_t>(table.shape(1));
    Signals signals{{table}, {}};
    for (py::ssize_t i = 0; i < table.shape(0); ++i)
        signals.spans.emplace_back(table.data() + static_cast<std::size_t>(i) * n, n);
    return signals;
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

using EnsembleMany = std::vector<emd::Decomposition> (*)(
    emd::Span<const emd::Span<const double>>, std::optional<emd::Span<const double>>,
    emd::Span<const emd::EnsembleOptions>, const emd::BatchOptions&, const emd::Progress&);

py::list EnsembleManyCall(const char* function, EnsembleMany many, const py::args& args,
                          const py::kwargs& kwargs)
{
    CallArguments call(function, args, kwargs, {"signals", "x"});
    BatchCall b = ReadBatchCall(call, &ReadSignals);
    b.optionKeywords = call.Rest();
    const std::vector<emd::EnsembleOptions> options = OptionsOfEach<emd::EnsembleOptions>(
        function, b, [](CallArguments& c, std::size_t n) { return TakeEnsembleOptions(c, n); });
    // Before the engine's own check, which knows the signals by number only.
    CheckEachFinite(b);

    std::vector<emd::Decomposition> results = RunBatch(b.progress, [&](const emd::Progress& p) {
        return many(b.signals.spans, AsSpan(b.x), options, b.batch, p);
    });
    py::list list;
    for (std::size_t i = 0; i < results.size(); ++i)
        list.append(ToPython(std::move(results[i]), EnsembleKeywords(options[i], b.signals.spans[i].size())));
    return list;
}

// Whether every signal has the same length, n >= 1.
bool OneLength(const Signals& signals)
{
    const auto& spans = signals.spans;
    return !spans.empty() && spans[0].size() > 0 &&
           std::all_of(spans.begin(), spans.end(),
                       [&](const emd::Span<const double>& s) { return s.size() == spans[0].size(); });
}

// Arrays made by numpy, uninitialised: numpy asks the system to back large
// ones by huge pages, so that writing them the first time faults far less
// than in memory that calloc hands out (numpy.zeros).
py::array_t<double> Uninitialised(std::vector<py::ssize_t> shape)
{
    return py::array_t<double>(std::move(shape));
}

// A view of `count` rows of n values from `first` in `block`, which it keeps
// alive.
py::array_t<double> RowsOf(const py::array_t<double>& block, const double* first, std::size_t count,
                           std::size_t n)
{
    const auto rows = static_cast<py::ssize_t>(count);
    const auto samples = static_cast<py::ssize_t>(n);
    const auto size = static_cast<py::ssize_t>(sizeof(double));
    return py::array_t<double>({rows, samples}, {samples * size, size}, first, block);
}

// The results of a batch of signals of one length, laid out as one block:
// signals x rows x samples of modes, rows the modes nearly every signal fits
// in (or the options' limit, if fewer), written straight by the engine; each
// Decomposition's modes and residue views of it. A signal with more modes
// than rows (rare) is decomposed again alone, and then the block is not
// handed on as the padded form.
struct Block {
    py::list decompositions;
    py::object padded; // (modes, residues, counts), or None
};

Block DecomposeIntoBlock(const BatchCall& b, const emd::SiftOptions& options)
{
    const std::size_t count = b.signals.spans.size();
    const std::size_t n = b.signals.spans[0].size();
    const std::size_t limit = options.modes ? *options.modes : options.maxModes;
    const std::size_t rows = std::min(limit, emd::TypicalModeCount(n));
    const auto signals = static_cast<py::ssize_t>(count);
    py::array_t<double> modes = Uninitialised({signals, static_cast<py::ssize_t>(rows),
                                               static_cast<py::ssize_t>(n)});
    py::array_t<double> residues = Uninitialised({signals, static_cast<py::ssize_t>(n)});
    std::vector<std::size_t> counts(count), reversals(count);
    std::vector<emd::ModeFacts> facts(count * rows);
    emd::PaddedModes out{{modes.mutable_data(), count * rows * n}, {residues.mutable_data(), count * n},
                         counts, rows};
    out.facts = facts;
    out.residueReversals = reversals;
    out.zeroUnusedRows = true;
    out.moreModesThanRows = true;
    RunBatch(b.progress, [&](const emd::Progress& p) {
        emd::DecomposeManyInto(b.signals.spans, AsSpan(b.x), options, out, b.batch, p);
    });

    Block block;
    const py::dict keywords = SiftKeywords(options, SiftingFace::Single);
    bool allInRows = true;
    for (std::size_t i = 0; i < count; ++i) {
        if (counts[i] > rows) {
            allInRows = false;
            emd::Decomposition alone;
            {
                py::gil_scoped_release unlocked;
                alone = emd::Decompose(b.signals.spans[i], AsSpan(b.x), options);
            }
            block.decompositions.append(ToPython(std::move(alone), keywords.attr("copy")()));
            continue;
        }
        Decomposition d;
        d.modes = RowsOf(modes, modes.data() + i * rows * n, counts[i], n);
        d.residue = py::array_t<double>({static_cast<py::ssize_t>(n)}, residues.data() + i * n, residues);
        const auto k = static_cast<py::ssize_t>(counts[i]);
        py::array_t<double> ratios(k);
        py::array_t<std::int64_t> passes(k), modeReversals(k);
        for (std::size_t j = 0; j < counts[i]; ++j) {
            const emd::ModeFacts& f = facts[i * rows + j];
            ratios.mutable_at(static_cast<py::ssize_t>(j)) = f.ratio;
            passes.mutable_at(static_cast<py::ssize_t>(j)) = static_cast<std::int64_t>(f.passes);
            modeReversals.mutable_at(static_cast<py::ssize_t>(j)) = static_cast<std::int64_t>(f.reversals);
        }
        d.ratios = ratios;
        d.passes = passes;
        d.reversals = modeReversals;
        d.residueReversals = static_cast<std::int64_t>(reversals[i]);
        d.options = keywords.attr("copy")();
        block.decompositions.append(std::move(d));
    }
    if (allInRows) {
        py::array_t<std::int64_t> countArray(signals);
        std::copy(counts.begin(), counts.end(), countArray.mutable_data());
        block.padded = py::make_tuple(modes, residues, countArray);
    } else {
        block.padded = py::none();
    }
    return block;
}

} // namespace

py::tuple DecomposeManyCall(const py::args& args, const py::kwargs& kwargs)
{
    const char* const function = "decompose_many";
    CallArguments call(function, args, kwargs, {"signals", "x"});
    BatchCall b = ReadBatchCall(call, &ReadSignals);
    const auto checkFinite = call.Take("check_finite");
    const bool finiteOnly = !checkFinite || ReadBool(*checkFinite, "check_finite");
    b.optionKeywords = call.Rest();
    const std::vector<emd::SiftOptions> options = OptionsOfEach<emd::SiftOptions>(
        function, b,
        [](CallArguments& c, std::size_t n) { return TakeSiftOptions(c, n, SiftingFace::Single); });
    if (finiteOnly)
        CheckEachFinite(b);

    if (OneLength(b.signals)) {
        // One length, so one options for all: they are read per length.
        Block block = DecomposeIntoBlock(b, options[0]);
        return py::make_tuple(block.decompositions, block.padded);
    }
    std::vector<emd::Decomposition> results = RunBatch(b.progress, [&](const emd::Progress& p) {
        return emd::DecomposeManyPerSignal(b.signals.spans, AsSpan(b.x), options, b.batch, p);
    });
    py::list list;
    for (std::size_t i = 0; i < results.size(); ++i)
        list.append(ToPython(std::move(results[i]), SiftKeywords(options[i], SiftingFace::Single)));
    return py::make_tuple(list, py::none());
}

py::tuple DecomposePaddedCall(const py::args& args, const py::kwargs& kwargs)
{
    const char* const function = "_decompose_padded";
    CallArguments call(function, args, kwargs, {"signals", "x", "rows"});
    const BatchCall b = ReadBatchCall(call, &ReadRows);
    const std::size_t count = b.signals.spans.size();
    const auto n = static_cast<std::size_t>(b.signals.arrays[0].shape(1));
    const auto rows = static_cast<std::size_t>(
        ReadInteger(call.TakeRequired("rows"), "rows", 0, std::numeric_limits<std::int64_t>::max(),
                    "0 or more"));
    const auto checkFinite = call.Take("check_finite");
    const bool finiteOnly = !checkFinite || ReadBool(*checkFinite, "check_finite");
    const emd::SiftOptions options = TakeSiftOptions(call, n, SiftingFace::Single);
    call.RejectUnknown();
    if (finiteOnly)
        CheckEachFinite(b);

    // The rows past each signal's modes are zeroed by the engine.
    py::array_t<double> modes = Uninitialised({static_cast<py::ssize_t>(count),
                                               static_cast<py::ssize_t>(rows), static_cast<py::ssize_t>(n)});
    py::array_t<double> residues = Uninitialised({static_cast<py::ssize_t>(count), static_cast<py::ssize_t>(n)});
    std::vector<std::size_t> counts(count);
    emd::PaddedModes out{{modes.mutable_data(), count * rows * n},
                         {residues.mutable_data(), count * n},
                         counts,
                         rows};
    out.zeroUnusedRows = true;
    RunBatch(b.progress, [&](const emd::Progress& p) {
        emd::DecomposeManyInto(b.signals.spans, AsSpan(b.x), options, out, b.batch, p);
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

py::dict CheckedOptionsCall(const py::args& args, const py::kwargs& kwargs)
{
    if (args.size() != 4)
        throw py::type_error("_checked_options takes (function, method, samples, x), not " +
                             std::to_string(args.size()) + " arguments");
    const auto function = args[0].cast<std::string>();
    const auto method = args[1].cast<std::string>();
    const auto samples = args[2].cast<std::size_t>();
    CallArguments call(function, py::args(), kwargs, {});
    TimeAxis axis = TakeTimeAxis(call);
    if (!args[3].is_none()) {
        if (axis.fs)
            throw py::value_error("give x or fs, not both: x holds the times of the samples, fs their rate");
        axis.x = py::reinterpret_borrow<py::object>(args[3]);
    }
    const std::optional<SampleArray> x = Abscissae(axis, samples);
    if (const auto threads = call.Take("threads"))
        ReadThreads(*threads);

    // x and the signals' length are checked by the engine itself, on a signal
    // of that length with nothing to sift, which costs a pass over it.
    const std::vector<double> flat(samples, 0.0);
    if (method == "decompose") {
        if (const auto checkFinite = call.Take("check_finite"))
            ReadBool(*checkFinite, "check_finite");
        const emd::SiftOptions options = TakeSiftOptions(call, samples, SiftingFace::Single);
        call.RejectUnknown();
        emd::Decompose(emd::Span<const double>(flat.data(), flat.size()), AsSpan(x));
        return SiftKeywords(options, SiftingFace::Single);
    }
    const emd::EnsembleOptions options = TakeEnsembleOptions(call, samples);
    call.RejectUnknown();
    emd::EnsembleOptions probe = options;
    probe.members = 1;
    probe.modes = 1;
    probe.threads = 1;
    using Method = emd::Decomposition (*)(emd::Span<const double>, std::optional<emd::Span<const double>>,
                                          const emd::EnsembleOptions&, const emd::Progress&);
    const Method run = method == "eemd" ? Method(&emd::Eemd) : Method(&emd::Ceemdan);
    run({flat.data(), flat.size()}, AsSpan(x), probe, {});
    return EnsembleKeywords(options, samples);
}
