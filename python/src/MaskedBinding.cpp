#include "MaskedBinding.h"

#include "BatchArguments.h"
#include "Docstrings.h"
#include "NestedOptions.h"
#include "OptionKeywords.h"
#include "OwnedArrays.h"
#include "ProgressHook.h"
#include "SameValues.h"
#include "SampleArrays.h"
#include "SiftArguments.h"
#include "TimeAxis.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const kMaskFactsFields[] = {"frequency", "amplitude", "iterations", "passes", "mode_frequency"};

// The facts as Python sees them: a MaskFacts of arrays, one entry per
// masked mode.
py::object MaskFactsOf(const std::vector<emd::MaskFacts>& masks)
{
    std::vector<double> frequency, amplitude, modeFrequency;
    std::vector<std::int64_t> iterations, passes;
    for (const emd::MaskFacts& f : masks) {
        frequency.push_back(f.frequency);
        amplitude.push_back(f.amplitude);
        iterations.push_back(static_cast<std::int64_t>(f.iterations));
        passes.push_back(static_cast<std::int64_t>(f.passes));
        modeFrequency.push_back(f.modeFrequency);
    }
    const auto k = static_cast<py::ssize_t>(masks.size());
    return py::module_::import("emd_workbench._core")
        .attr("MaskFacts")(TakeVector(std::move(frequency), {k}), TakeVector(std::move(amplitude), {k}),
                           TakeVector(std::move(iterations), {k}), TakeVector(std::move(passes), {k}),
                           TakeVector(std::move(modeFrequency), {k}));
}

// The engine's result as the module hands it over, its arrays taken over
// without a copy. A masked mode is the mean of several siftings, so the
// modes have no sifting facts; the final residue's reversals are kept.
MaskedDecomposition ToMasked(emd::MaskedDecomposition&& result, py::dict options)
{
    emd::Decomposition& plain = result.decomposition;
    const auto n = static_cast<py::ssize_t>(plain.samples);
    const auto k = static_cast<py::ssize_t>(plain.modeCount);
    MaskedDecomposition d;
    d.modes = TakeVector(std::move(plain.modes), {k, n});
    d.residue = TakeVector(std::move(plain.residue), {n});
    if (plain.residueReversals)
        d.residueReversals = static_cast<std::int64_t>(*plain.residueReversals);
    d.options = std::move(options);
    d.masks = MaskFactsOf(result.masks);
    return d;
}

// The columns of MaskFacts: counts (iterations, passes) or reals.
bool IsCount(const char* field)
{
    return std::string(field) == "iterations" || std::string(field) == "passes";
}

bool SameMasks(const py::object& a, const py::object& b)
{
    for (const char* field : kMaskFactsFields) {
        const py::object u = a.attr(field);
        const py::object v = b.attr(field);
        const bool same = IsCount(field) ? SameValues(u.cast<py::array_t<std::int64_t>>(), v.cast<py::array_t<std::int64_t>>())
                                         : SameValues(u.cast<py::array_t<double>>(), v.cast<py::array_t<double>>());
        if (!same)
            return false;
    }
    return true;
}

void CheckMasking(const emd::MaskOptions& options)
{
    try {
        emd::CheckMaskOptions(options);
    } catch (const emd::InvalidOption& e) {
        RejectByKeyword(e, emd::kMaskOptionTable);
    }
}

// The masking keywords, not yet checked.
emd::MaskOptions ReadMaskOptions(CallArguments& call, std::size_t samples)
{
    emd::MaskOptions options;
    const bool sourceGiven = call.Has("frequency_source");
    const std::optional<py::object> frequencies = call.Take("frequencies");
    if (frequencies && !frequencies->is_none())
        options.frequencies = *ReadReals(*frequencies, "frequencies");
    if (const auto amplitudes = call.Take("amplitudes")) {
        if (amplitudes->is_none())
            throw py::type_error("amplitudes must be a real number or a sequence of them, not None");
        options.amplitudes = *ReadReals(*amplitudes, "amplitudes");
    }
    TakeKeywords(call, emd::kMaskOptionTable, options);
    // Frequencies given are the masks' own: the source need not be named.
    if (frequencies && !frequencies->is_none() && !sourceGiven)
        options.frequencySource = emd::MaskFrequencies::Given;
    options.sifting = TakeSiftOptions(call, samples, SiftingFace::Single);
    return options;
}

py::list ListOf(const std::vector<double>& values)
{
    py::list list;
    for (const double v : values)
        list.append(v);
    return list;
}

std::optional<std::size_t>& ThreadsOf(emd::MaskOptions& options)
{
    return options.threads;
}

std::optional<std::size_t>& ThreadsOf(emd::IteratedMaskOptions& options)
{
    return options.masking.threads;
}

template <typename Options>
using Single = emd::MaskedDecomposition (*)(emd::Span<const double>, std::optional<emd::Span<const double>>,
                                            const Options&, const emd::Progress&);
template <typename Options>
using Many = std::vector<emd::MaskedDecomposition> (*)(emd::Span<const emd::Span<const double>>,
                                                       std::optional<emd::Span<const double>>, const Options&,
                                                       const emd::BatchOptions&, const emd::Progress&);
template <typename Options>
struct Method {
    const char* name;
    Options (*take)(CallArguments&, std::size_t);
    py::dict (*keywords)(const Options&);
};

template <typename Options>
MaskedDecomposition RunMasked(const Method<Options>& method, Single<Options> sift, const py::args& args,
                              const py::kwargs& kwargs)
{
    CallArguments call(method.name, args, kwargs, {"y", "x"});
    const SampleArray y = AsSamples(call.TakeRequired("y"), "y");
    const std::size_t n = static_cast<std::size_t>(y.shape(0));
    const std::optional<SampleArray> x = Abscissae(TakeTimeAxis(call), n);
    const auto threadsArg = call.Take("threads");
    const auto progressArg = call.Take("progress");
    py::object progress =
        progressArg ? ReadProgress(*progressArg, (std::string(method.name) + ": modes").c_str()) : py::none();
    Options options = method.take(call, n);
    if (threadsArg)
        ThreadsOf(options) = ReadThreads(*threadsArg);
    call.RejectUnknown();

    ProgressHook hook(std::move(progress), 1);
    // The engine only reads the arrays, so the caller's are lent as they
    // are; its std::invalid_argument (y not finite, a mask whose turns
    // overflow) becomes ValueError.
    emd::MaskedDecomposition result =
        RunUnlocked(hook, [&](const emd::Progress& p) { return sift(AsSpan(y), AsSpan(x), options, p); });
    return ToMasked(std::move(result), method.keywords(options));
}

template <typename Options>
py::list RunMaskedMany(const Method<Options>& method, Many<Options> many, const py::args& args,
                       const py::kwargs& kwargs)
{
    const std::string function = std::string(method.name) + "_many";
    CallArguments call(function, args, kwargs, {"signals", "x"});
    BatchCall b = ReadBatchCall(call, &ReadSignals);
    b.optionKeywords = call.Rest();
    std::vector<std::size_t> lengths;
    for (const emd::Span<const double>& signal : b.signals.spans)
        lengths.push_back(signal.size());
    const Options options = OneOptions(function, lengths, b.optionKeywords, method.take, method.keywords);
    // Before the engine's own check, which knows the signals by number only.
    CheckEachFinite(b);

    std::vector<emd::MaskedDecomposition> results = RunBatch(
        b.progress, [&](const emd::Progress& p) { return many(b.signals.spans, AsSpan(b.x), options, b.batch, p); });
    const py::dict keywords = method.keywords(options);
    py::list list;
    for (emd::MaskedDecomposition& result : results)
        list.append(ToMasked(std::move(result), keywords.attr("copy")()));
    return list;
}

const Method<emd::MaskOptions> kMaskSift{"mask_sift", &TakeMaskOptions, &MaskKeywords};
const Method<emd::IteratedMaskOptions> kIteratedMaskSift{"iterated_mask_sift", &TakeIteratedMaskOptions,
                                                         &IteratedMaskKeywords};

py::tuple StateOfMasked(const MaskedDecomposition& d)
{
    const py::object masks = d.masks;
    py::list columns;
    for (const char* field : kMaskFactsFields)
        columns.append(masks.attr(field));
    return py::make_tuple(StateOf(d), py::tuple(columns));
}

MaskedDecomposition FromMaskedState(const py::tuple& state)
{
    if (state.size() != 2)
        throw std::runtime_error("a MaskedDecomposition's state has 2 items, not " + std::to_string(state.size()));
    MaskedDecomposition d;
    static_cast<Decomposition&>(d) = FromState(state[0].cast<py::tuple>());
    const py::tuple columns = state[1].cast<py::tuple>();
    d.masks = py::module_::import("emd_workbench._core").attr("MaskFacts")(*columns);
    return d;
}

} // namespace

emd::MaskOptions TakeMaskOptions(CallArguments& call, std::size_t samples)
{
    emd::MaskOptions options = ReadMaskOptions(call, samples);
    CheckMasking(options);
    return options;
}

emd::IteratedMaskOptions TakeIteratedMaskOptions(CallArguments& call, std::size_t samples)
{
    emd::IteratedMaskOptions options;
    options.masking = ReadMaskOptions(call, samples);
    TakeKeywords(call, emd::kIteratedMaskOptionTable, options);
    try {
        emd::CheckMaskOptions(options);
    } catch (const emd::InvalidOption& e) {
        RejectByKeyword(e, emd::kMaskOptionTable, emd::kIteratedMaskOptionTable);
    }
    return options;
}

py::dict MaskKeywords(const emd::MaskOptions& options)
{
    py::dict keywords;
    const bool given = options.frequencySource == emd::MaskFrequencies::Given;
    keywords["frequencies"] = given ? py::object(ListOf(options.frequencies)) : py::object(py::none());
    keywords["amplitudes"] = ListOf(options.amplitudes);
    PutKeywords(keywords, emd::kMaskOptionTable, options);
    for (const auto& [keyword, value] : SiftKeywords(options.sifting, SiftingFace::Single))
        keywords[keyword] = value;
    return keywords;
}

py::dict IteratedMaskKeywords(const emd::IteratedMaskOptions& options)
{
    py::dict keywords = MaskKeywords(options.masking);
    PutKeywords(keywords, emd::kIteratedMaskOptionTable, options);
    return keywords;
}

MaskedDecomposition MaskSiftCall(const py::args& args, const py::kwargs& kwargs)
{
    return RunMasked(kMaskSift, &emd::MaskSift, args, kwargs);
}

MaskedDecomposition IteratedMaskSiftCall(const py::args& args, const py::kwargs& kwargs)
{
    return RunMasked(kIteratedMaskSift, &emd::IteratedMaskSift, args, kwargs);
}

py::list MaskSiftManyCall(const py::args& args, const py::kwargs& kwargs)
{
    return RunMaskedMany(kMaskSift, &emd::MaskSiftMany, args, kwargs);
}

py::list IteratedMaskSiftManyCall(const py::args& args, const py::kwargs& kwargs)
{
    return RunMaskedMany(kIteratedMaskSift, &emd::IteratedMaskSiftMany, args, kwargs);
}

void BindMasked(py::module_& m)
{
    py::list fields;
    for (const char* field : kMaskFactsFields)
        fields.append(field);
    py::object facts = py::module_::import("collections")
                           .attr("namedtuple")("MaskFacts", fields, py::arg("module") = "emd_workbench");
    facts.attr("__doc__") = kMaskFactsDoc;
    m.attr("MaskFacts") = facts;

    py::class_<MaskedDecomposition, Decomposition>(m, "MaskedDecomposition", kMaskedDecompositionDoc)
        .def_readonly("masks", &MaskedDecomposition::masks)
        .def(py::pickle(&StateOfMasked, &FromMaskedState))
        .def("__eq__",
             [](const MaskedDecomposition& a, const py::object& b) -> py::object {
                 if (!py::isinstance<MaskedDecomposition>(b))
                     return py::reinterpret_borrow<py::object>(Py_NotImplemented);
                 const auto& other = b.cast<const MaskedDecomposition&>();
                 return py::bool_(Same(a, other) && SameMasks(a.masks, other.masks));
             })
        .def("__repr__", [](const MaskedDecomposition& d) {
            return "<MaskedDecomposition of " + std::to_string(d.residue.shape(0)) + " samples into " +
                   std::to_string(d.modes.shape(0)) + " modes, " + std::to_string(py::len(d.masks.attr("frequency"))) +
                   " masked>";
        });

    m.def("mask_sift", &MaskSiftCall, MaskSiftDoc().c_str());
    m.def("iterated_mask_sift", &IteratedMaskSiftCall, IteratedMaskSiftDoc().c_str());
    m.def("_mask_sift_many", &MaskSiftManyCall,
          "_mask_sift_many(signals, x=None, *, signal_names=None, threads=0, progress=None, **options)\n--\n\n"
          "The compiled half of mask_sift_many: a list of MaskedDecomposition.");
    m.def("_iterated_mask_sift_many", &IteratedMaskSiftManyCall,
          "_iterated_mask_sift_many(signals, x=None, *, signal_names=None, threads=0, progress=None, "
          "**options)\n--\n\nThe compiled half of iterated_mask_sift_many: a list of MaskedDecomposition.");
}
