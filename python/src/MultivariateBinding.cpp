/*
 * Turns Python calls for multivariate decomposition into engine runs and the engine's results back
 * into numpy arrays. A call's value is first read into a Signal, which holds the converted arrays
 * and the spans that point into them; the options are then read and checked against the number of
 * channels, and the engine runs on the spans. ToPython shapes what comes back, merging two
 * channels into complex numbers when the input was complex. The batch call takes the same path for
 * each signal but checks them all before one shared run. The Signals must outlive the run, because
 * the engine is given only borrowed memory.
 */
#include "MultivariateBinding.h"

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

#include <emd/Decompose.h>

#include <pybind11/complex.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using ComplexArray = py::array_t<std::complex<double>, py::array::c_style | py::array::forcecast>;

// Ctrl-C is looked for about every this many sample-directions of passes:
// often enough to stop within milliseconds.
const std::size_t kWorkBetweenChecks = std::size_t{1} << 22;

// One signal of several channels as the engine reads it: its channels, and
// for a complex signal the complex samples too (whose real and imaginary
// parts are the channels).
struct Signal {
    // Keeps the samples alive: the spans below only point into these arrays, so a Signal has to
    // exist for as long as its spans are in use.
    std::vector<SampleArray> arrays;
    // One for each entry of arrays, in the same order, so the index here is the channel number.
    std::vector<emd::Span<const double>> spans;
    // Set only for complex input. Whether it holds a value later decides which engine function
    // memd calls and whether the result is built as complex.
    std::optional<ComplexArray> complex;
};

// The shape as Python prints it, for error messages: "(3, 1000)".
std::string Shape(const py::object& array)
{
    return py::repr(array.attr("shape")).cast<std::string>();
}

// Refuses a complex signal that is not finite, naming the sample, before
// the engine would name one of its parts.
void CheckFiniteComplex(const ComplexArray& z, const std::string& name)
{
    // A flat index is also the sample's number, since ReadSignal lets only one-dimensional arrays
    // come this far.
    for (py::ssize_t i = 0; i < z.size(); ++i) {
        const std::complex<double> v = z.data()[i];
        // One bad part is enough, and the whole number is shown: a NaN real part at sample 3 of Y
        // reads "Y[3] is (nan+0j)".
        if (!std::isfinite(v.real()) || !std::isfinite(v.imag()))
            throw py::value_error(name + " must be finite, but " + name + "[" + std::to_string(i) + "] is " +
                                  py::repr(py::cast(v)).cast<std::string>());
    }
}

// A list or tuple of channels (of any lengths, for the engine to check); a
// complex array, one signal whose parts are the channels; a real array, one
// channel (one dimension) or channels along channel_axis (two).
Signal ReadSignal(const py::handle& value, py::ssize_t channelAxis, const std::string& name)
{
    Signal s;
    // The channel's name goes along with each conversion so that an error can point at the
    // channel, such as Y[2] or Y.imag, and not just at the argument.
    const auto add = [&](const py::handle& channel, const std::string& channelName) {
        s.arrays.push_back(AsSamples(channel, channelName.c_str()));
    };
    // Tested before numpy sees the value, because asarray would not make a regular array of
    // channels that differ in length. It also means that a plain list of numbers is read as a list
    // of channels, not as the samples of one.
    if (py::isinstance<py::list>(value) || py::isinstance<py::tuple>(value)) {
        if (channelAxis != 0)
            throw py::value_error("channel_axis must be 0 for a list of channels, got " + std::to_string(channelAxis));
        const auto channels = py::reinterpret_borrow<py::sequence>(value);
        for (std::size_t c = 0; c < channels.size(); ++c)
            add(channels[c], name + "[" + std::to_string(c) + "]");
    } else {
        const py::module_ numpy = py::module_::import("numpy");
        const py::object array = numpy.attr("asarray")(value);
        const auto ndim = array.attr("ndim").cast<py::ssize_t>();
        // Kind "c" covers complex numbers of every width, so single precision input comes this way
        // too.
        if (array.attr("dtype").attr("kind").cast<std::string>() == "c") {
            if (ndim != 1)
                throw py::value_error(name + " must be one-dimensional when complex (one bivariate signal), not of "
                                             "shape " + Shape(array) + "; give several channels as reals");
            // Converts to contiguous complex128 where needed, which lets the samples be read one
            // after another through data(); an array that is already so is used without a copy.
            s.complex = ComplexArray::ensure(array);
            CheckFiniteComplex(*s.complex, name);
            // The order matters: the real part has to be channel 0 and the imaginary part channel
            // 1, as ToPython puts them together again. Neither this branch nor the one for a
            // single real channel looks at channel_axis.
            add(array.attr("real"), name + ".real");
            add(array.attr("imag"), name + ".imag");
        } else if (ndim == 1) {
            add(value, name);
        } else if (ndim == 2) {
            if (channelAxis < -2 || channelAxis > 1)
                throw py::value_error("channel_axis " + std::to_string(channelAxis) + " does not exist in " + name +
                                      " of shape " + Shape(array));
            // Brings the channels to the front so that rows[c] is channel c: shape (1000, 3) with
            // channel_axis 1 or -1 becomes (3, 1000). moveaxis returns a view, so no samples are
            // copied here.
            const py::object rows = numpy.attr("moveaxis")(array, channelAxis, 0);
            for (py::ssize_t c = 0; c < rows.attr("shape")[py::int_(0)].cast<py::ssize_t>(); ++c)
                add(rows[py::int_(c)], name + "[" + std::to_string(c) + "]");
        } else {
            throw py::value_error(name + " must be channels along channel_axis of a two-dimensional array, one "
                                         "channel or a complex signal, not of shape " + Shape(array));
        }
    }
    // Done once all the arrays are in place, for every form of input alike. An empty list leaves
    // no spans, and the callers then take the length as 0.
    for (const SampleArray& a : s.arrays)
        s.spans.push_back(AsSpan(a));
    return s;
}

// Takes the keyword out of the call and gives 0 when it is absent. The range is that of a
// two-dimensional array's axes; whether the axis suits the value is settled in ReadSignal.
py::ssize_t ReadChannelAxis(CallArguments& call)
{
    const auto axis = call.Take("channel_axis");
    return axis ? static_cast<py::ssize_t>(ReadInteger(*axis, "channel_axis", -2, 1, "-2, -1, 0 or 1")) : 0;
}

// The engine's check needs the channel count, so it can run only after the signal has been read.
// The table is passed on so that the error can name the Python keyword in place of the engine's
// field.
void CheckMemd(const emd::MemdOptions& options, std::size_t channels)
{
    try {
        emd::CheckMemdOptions(options, channels);
    } catch (const emd::InvalidOption& e) {
        RejectByKeyword(e, emd::kMemdOptionTable);
    }
}

// Consumes r: for real channels its large vectors are moved out. The sizes are therefore read
// first, and facts, which is not moved, can still be read afterwards.
MultivariateResult ToPython(emd::MultivariateDecomposition&& r, bool complex, py::dict options)
{
    const auto n = static_cast<py::ssize_t>(r.samples);
    const auto channels = static_cast<py::ssize_t>(r.channels);
    const auto k = static_cast<py::ssize_t>(r.modeCount);
    MultivariateResult d;
    // The engine keeps the two parts as separate channels while numpy wants them interleaved, so
    // the complex case has to copy sample by sample. Mode j starts at j * samples: with 1000
    // samples, sample 5 of mode 2 is element 2005.
    if (complex) {
        py::array_t<std::complex<double>> modes({k, n});
        py::array_t<std::complex<double>> residue(n);
        for (std::size_t j = 0; j < r.modeCount; ++j)
            for (std::size_t i = 0; i < r.samples; ++i)
                modes.mutable_data()[j * r.samples + i] = {r.Mode(j, 0)[i], r.Mode(j, 1)[i]};
        for (std::size_t i = 0; i < r.samples; ++i)
            residue.mutable_data()[i] = {r.Residue(0)[i], r.Residue(1)[i]};
        d.modes = modes;
        d.residue = residue;
    } else {
        // No rearranging here, so the flat vector has to run mode by mode, within a mode channel
        // by channel, and within a channel sample by sample, as this shape says.
        d.modes = TakeVector(std::move(r.modes), {k, channels, n});
        d.residue = TakeVector(std::move(r.residue), {channels, n});
    }
    std::vector<double> ratios;
    std::vector<std::int64_t> passes, reversals;
    // Turns one record per mode into one column per fact. The shapes below use k, so facts must
    // hold exactly one entry for each mode. The counts go to a fixed 64-bit type, which keeps the
    // dtype the same on every platform.
    for (const emd::ModeFacts& f : r.facts) {
        ratios.push_back(f.ratio);
        passes.push_back(static_cast<std::int64_t>(f.passes));
        reversals.push_back(static_cast<std::int64_t>(f.reversals));
    }
    d.ratios = TakeVector(std::move(ratios), {k});
    d.passes = TakeVector(std::move(passes), {k});
    d.reversals = TakeVector(std::move(reversals), {k});
    d.options = std::move(options);
    return d;
}

// The fields are untyped arrays, so the kind has to be compared before the values are: a complex
// result is never equal to a real one, and both sides can then be cast to the same element type.
bool SameArrays(const py::array& a, const py::array& b)
{
    const bool complexA = a.dtype().kind() == 'c';
    if (complexA != (b.dtype().kind() == 'c'))
        return false;
    if (complexA)
        return SameValues(a.cast<py::array_t<std::complex<double>>>(), b.cast<py::array_t<std::complex<double>>>());
    return SameValues(a.cast<py::array_t<double>>(), b.cast<py::array_t<double>>());
}

bool Same(const MultivariateResult& a, const MultivariateResult& b)
{
    // Stops at the first difference. The options are compared last, with Python's own ==.
    return SameArrays(a.modes, b.modes) && SameArrays(a.residue, b.residue) && SameValues(a.ratios, b.ratios) &&
           SameValues(a.passes, b.passes) && SameValues(a.reversals, b.reversals) && a.options.equal(b.options);
}

// FromState reads these items by position, so the order and number here must change together with
// it; pickles written earlier hold this layout.
py::tuple StateOf(const MultivariateResult& d)
{
    return py::make_tuple(d.modes, d.residue, d.ratios, d.passes, d.reversals, d.options);
}

MultivariateResult FromState(const py::tuple& state)
{
    // Checked before any item is read, so a tuple of another length gives a clear RuntimeError and
    // not a failed index.
    if (state.size() != 6)
        throw std::runtime_error("a MultivariateDecomposition's state has 6 items, not " + std::to_string(state.size()));
    MultivariateResult d;
    // Left untyped, as is the residue, so that either float64 or complex128 comes back as it was
    // saved.
    d.modes = state[0].cast<py::array>();
    d.residue = state[1].cast<py::array>();
    d.ratios = state[2].cast<py::array_t<double>>();
    d.passes = state[3].cast<py::array_t<std::int64_t>>();
    d.reversals = state[4].cast<py::array_t<std::int64_t>>();
    d.options = state[5].cast<py::dict>();
    return d;
}

} // namespace

// The multivariate keywords are taken first and the sifting ones from the same call after them.
// The struct returned is new, so a caller that sets threads has to do it afterwards.
emd::MemdOptions TakeMemdOptions(CallArguments& call, std::size_t samples)
{
    emd::MemdOptions options;
    TakeKeywords(call, emd::kMemdOptionTable, options);
    options.sifting = TakeSiftOptions(call, samples, SiftingFace::Single);
    return options;
}

// The way back from TakeMemdOptions: it walks the same table and uses the same sifting face, so
// the dict can be passed again as keywords. A keyword added to one of the two must reach the
// other.
py::dict MemdKeywords(const emd::MemdOptions& options)
{
    py::dict keywords;
    PutKeywords(keywords, emd::kMemdOptionTable, options);
    for (const auto& [keyword, value] : SiftKeywords(options.sifting, SiftingFace::Single))
        keywords[keyword] = value;
    return keywords;
}

// Every argument is read, and unknown ones refused, before the engine starts, so a bad call costs
// no decomposition time.
MultivariateResult MemdCall(const py::args& args, const py::kwargs& kwargs)
{
    CallArguments call("memd", args, kwargs, {"Y", "x"});
    const py::object value = call.TakeRequired("Y");
    const Signal signal = ReadSignal(value, ReadChannelAxis(call), "Y");
    // The first channel stands for all of them here. Channels of other lengths are not noticed at
    // this point but refused by the engine.
    const std::size_t n = signal.spans.empty() ? 0 : signal.spans[0].size();
    const std::optional<SampleArray> x = Abscissae(TakeTimeAxis(call), n);
    const auto threadsArg = call.Take("threads");
    const auto progressArg = call.Take("progress");
    py::object progress = progressArg ? ReadProgress(*progressArg, "memd: modes") : py::none();
    // threads was taken from the call before this but is stored only after it, since this line
    // replaces the whole struct.
    emd::MemdOptions options = TakeMemdOptions(call, n);
    if (threadsArg)
        options.threads = ReadThreads(*threadsArg);
    // Has to follow the last Take, or a keyword not yet taken would be reported as unknown.
    call.RejectUnknown();
    CheckMemd(options, signal.spans.size());

    // The cost of one pass, in sample-directions. With 1000 samples, 4 channels and 64 directions
    // it is 256000, and 4194304 / 256000 gives a check every 16 passes. A million samples would
    // give 0, which the next line raises to 1. The lower bound here keeps an empty signal from
    // causing a division by zero.
    const std::size_t work = std::max<std::size_t>(1, n * signal.spans.size() * options.directions);
    ProgressHook hook(std::move(progress), std::max<std::size_t>(1, kWorkBetweenChecks / work));
    // The engine only reads the arrays, so the caller's are lent as they
    // are; its std::invalid_argument (channels of different lengths, or not
    // finite) becomes ValueError.
    emd::MultivariateDecomposition result = RunUnlocked(hook, [&](const emd::Progress& p) {
        if (signal.complex) {
            // Bound by reference: copying the array object would change a Python reference count,
            // which must not happen without the interpreter lock.
            const ComplexArray& z = *signal.complex;
            return emd::BivariateEmd({z.data(), static_cast<std::size_t>(z.size())}, AsSpan(x), options, p);
        }
        return emd::Memd(signal.spans, AsSpan(x), options, p);
    });
    return ToPython(std::move(result), signal.complex.has_value(), MemdKeywords(options));
}

// All signals share one set of options and one engine run. What can be checked for each signal is
// checked beforehand, because only here is it known which name to put in the message.
py::list MemdManyCall(const py::args& args, const py::kwargs& kwargs)
{
    const std::string function = "memd_many";
    CallArguments call(function, args, kwargs, {"signals", "x"});
    const py::object value = call.TakeRequired("signals");
    const py::ssize_t channelAxis = ReadChannelAxis(call);
    BatchCall b;
    b.names = ReadSignalNames(call);
    // A str counts as a sequence in Python, so it has to be excluded by name. A numpy array
    // passes, and its first axis then runs over the signals.
    if (!py::isinstance<py::sequence>(value) || py::isinstance<py::str>(value))
        throw py::type_error("signals must be a sequence of signals of several channels, not " + TypeName(value));
    const auto sequence = py::reinterpret_borrow<py::sequence>(value);
    std::vector<Signal> signals;
    std::vector<std::size_t> lengths;
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        signals.push_back(ReadSignal(sequence[i], channelAxis, SignalName(b.names, i)));
        lengths.push_back(signals.back().spans.empty() ? 0 : signals.back().spans[0].size());
    }
    // Comes before call.Rest() below, so that the batch's own settings are gone from the call and
    // what is left are the options of the decomposition.
    ReadBatchSettings(call, lengths, b);
    // Passing the same two functions that memd uses keeps the keywords of the single and the batch
    // call alike.
    const emd::MemdOptions options =
        OneOptions(function, lengths, call.Rest(), &TakeMemdOptions, &MemdKeywords);
    // Copies of the spans only, not of the samples, so `signals` has to stay alive and unchanged
    // until the run is over.
    std::vector<std::vector<emd::Span<const double>>> channels;
    for (std::size_t i = 0; i < signals.size(); ++i) {
        // The check is repeated for each signal because the number of channels may differ between
        // them. Two handlers are needed: py::value_error is not derived from
        // std::invalid_argument, and both should reach Python as a ValueError that starts with the
        // signal's name.
        try {
            CheckMemd(options, signals[i].spans.size());
            for (std::size_t c = 0; c < signals[i].spans.size(); ++c)
                emd::CheckFinite(signals[i].spans[c], ("channels[" + std::to_string(c) + "]").c_str());
        } catch (const std::invalid_argument& e) {
            throw py::value_error(SignalName(b.names, i) + ": " + e.what());
        } catch (const py::value_error& e) {
            throw py::value_error(SignalName(b.names, i) + ": " + e.what());
        }
        channels.push_back(signals[i].spans);
    }

    // A complex signal's parts are its channels, as BivariateEmd takes them.
    std::vector<emd::MultivariateDecomposition> results = RunBatch(
        b.progress, [&](const emd::Progress& p) { return emd::MemdMany(channels, AsSpan(b.x), options, b.batch, p); });
    const py::dict keywords = MemdKeywords(options);
    py::list list;
    // Results are matched to signals by index, which decides whether each becomes complex. Each
    // gets its own copy of the options dict, so changing one result's options leaves the others as
    // they were.
    for (std::size_t i = 0; i < results.size(); ++i)
        list.append(ToPython(std::move(results[i]), signals[i].complex.has_value(), keywords.attr("copy")()));
    return list;
}

void BindMultivariate(py::module_& m)
{
    py::class_<MultivariateResult>(m, "MultivariateDecomposition", kMultivariateDecompositionDoc)
        .def_readonly("modes", &MultivariateResult::modes)
        .def_readonly("residue", &MultivariateResult::residue)
        .def_readonly("ratios", &MultivariateResult::ratios)
        .def_readonly("passes", &MultivariateResult::passes)
        .def_readonly("reversals", &MultivariateResult::reversals)
        .def_readonly("options", &MultivariateResult::options)
        .def(py::pickle(&StateOf, &FromState))
        .def("__eq__",
             [](const MultivariateResult& a, const py::object& b) -> py::object {
                 // Leaves the answer to Python for foreign types, so == gives False and raises
                 // nothing.
                 if (!py::isinstance<MultivariateResult>(b))
                     return py::reinterpret_borrow<py::object>(Py_NotImplemented);
                 return py::bool_(Same(a, b.cast<const MultivariateResult&>()));
             })
        .def("__iter__",
             [](const MultivariateResult& d) { return py::iter(py::make_tuple(d.modes, d.residue)); })
        .def("__repr__", [](const MultivariateResult& d) {
            // Samples are on the last axis in both layouts, but axis 1 means channels only for
            // real input, so it is read as such only there. Modes of shape (6, 3, 1000) read "3
            // channels of 1000 samples into 6 modes".
            const bool complex = d.modes.dtype().kind() == 'c';
            const std::string n = std::to_string(d.modes.shape(d.modes.ndim() - 1));
            return "<MultivariateDecomposition of " +
                   (complex ? "a complex signal of " + n + " samples"
                            : std::to_string(d.modes.shape(1)) + " channels of " + n + " samples") +
                   " into " + std::to_string(d.modes.shape(0)) + " modes>";
        });

    m.def("memd", &MemdCall, MemdDoc().c_str());
    m.def("_memd_many", &MemdManyCall,
          "_memd_many(signals, x=None, *, channel_axis=0, signal_names=None, threads=0, progress=None, "
          "**options)\n--\n\nThe compiled half of memd_many: a list of MultivariateDecomposition.");
}
