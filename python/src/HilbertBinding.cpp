/*
 * Computes instantaneous amplitude, phase and frequency, the Hilbert-Huang spectrum and its
 * marginal for numpy input, and returns them as named tuples. Each bound function takes the same
 * path: the arguments are read with the interpreter lock held, leftover ones are rejected, the
 * engine works with the lock released, and the results are wrapped for Python once it is held
 * again. The two spectrum functions share ReadSpectrumCall and so accept the same arguments.
 * BindHilbert makes the tuple types once, publishes them on the module and captures them in the
 * lambdas, so a call returns the same classes the module exports.
 */
#include "HilbertBinding.h"

#include "DecomposeBinding.h"
#include "OwnedArrays.h"
#include "SampleArrays.h"
#include "SpectralArguments.h"

#include <emd/Hilbert.h>
#include <emd/HilbertSpectrum.h>

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using RowArray = py::array_t<double, py::array::c_style | py::array::forcecast>;

// Follows InstantaneousSignature() in the finished docstring. The example's record holds a whole
// number of periods (2000 samples of 0.001 at 50 cycles per unit make 100), so the FFT's periodic
// view of it fits and the frequency stays at 50 up to both ends. A record that cut a period short
// would be disturbed there.
const char* const kInstantaneousDoc = R"doc(Instantaneous amplitude, phase and frequency of each mode.

Parameters
----------
modes : Decomposition or array_like
    The modes: a `Decomposition` (its ``modes``), a two-dimensional array of
    real numbers with one mode a row, or a one-dimensional array for a single
    mode. Every value must be finite; a masked array that masks any value is
    refused, since its mask would be dropped.
x : array_like, optional
    The abscissae the modes share, as many as each mode has samples, finite,
    strictly increasing and uniformly spaced (every step within 1e-6 of the
    mean step, plus four units of rounding of the largest abscissa at the
    precision `x` is stored in). An `x` of less than double precision
    (float32, say) is then read as the uniform axis from its first value to
    its last; numpy datetime64 times are read as the seconds after the
    first. Defaults to the sample indices 0, 1, 2, ...
fs : float, optional
    The sampling rate, instead of `x`: sample i is at ``start + i / fs``,
    and the frequencies come out in cycles per unit of 1 / fs (Hz for a
    rate in Hz). Exactly one of `x` and `fs` may be given.
start : float, default 0.0
    With `fs`, the time of the first sample.
method : {'hilbert', 'nht', 'quadrature'}, default 'hilbert'
    'hilbert': the analytic signal ``v + i H[v]`` by the discrete Hilbert
    transform (FFT with the one-sided mask: DC and Nyquist kept, positive
    frequencies doubled, negative ones dropped); amplitude its modulus, phase
    its argument. 'nht': the normalised Hilbert transform of Huang et al.
    (2009): the mode is divided by a cubic-spline envelope of its absolute
    extrema, again and again (at most 10 rounds) until the envelope is 1
    within 1e-6, and the phase is that of the analytic signal of the
    normalised mode; amplitude the product of the envelopes. 'quadrature':
    the same normalisation, then the direct quadrature: the phase of
    ``F + i q`` with ``q = -sign(F') sqrt(1 - F**2)``.
threads : int, default 0
    Threads the modes are shared among, each mode computed whole by one of
    them; 0 means every core. The result does not depend on it.

Returns
-------
Instantaneous
    A named tuple ``(amplitude, phase, frequency)`` of float64 arrays shaped
    like `modes`. The phase is in radians, unwrapped (a step of more than pi
    between samples is taken the short way round). The frequency is the
    phase's slope over ``2 pi``, in cycles per unit of `x` (per sample without
    `x`): central differences inside, one-sided at the first and last sample.

Raises
------
TypeError
    If `modes` or `x` holds values that are not real numbers, `method` is
    not a string or `threads` not an integer, or an argument is unknown or
    given twice.
ValueError
    If `modes` has no mode or no sample, has more than two dimensions, or
    holds a value that is not finite; if `x` is not as described; if
    `method` is none of the three.

Notes
-----
The frequency is NaN for a single sample. It is negative where the phase
runs backwards: where a mode is not one oscillation, near a zero of its
amplitude, and near the ends, where the one-sided differences and, for
'hilbert' and 'nht', the FFT's wrap-around (it takes the record as periodic)
disturb the first and last few oscillations.

The results are the same bits for any thread count and on repeated calls on
one machine; FFTW chooses its SIMD code per machine, so another machine may
differ in the last bits. The interpreter lock is released during the work.

Examples
--------
>>> import numpy as np, emd_workbench
>>> t = np.arange(2000) * 0.001
>>> amplitude, phase, frequency = emd_workbench.instantaneous(
...     2.0 * np.cos(2 * np.pi * 50 * t), t)
>>> bool(np.allclose(frequency, 50.0) and np.allclose(amplitude, 2.0))
True
)doc";

// Stands in both spectrum docstrings between the summary and the returns, so a change here must
// hold for both functions. The leading newline leaves the blank line that numpy format wants
// before a section.
const char* const kSpectrumArguments = R"doc(
Parameters
----------
modes : Decomposition or array_like
    The modes, as `instantaneous` takes them; pass the rows wanted (say
    ``result.modes[1:4]``) for a spectrum of some of them.
x : array_like, optional
    Their abscissae, as `instantaneous` takes them.
fs, start : float, optional
    Their sampling rate and first time instead, as `instantaneous` takes
    them.
frequencies : tuple or array_like, optional
    A tuple ``(low, high, count)``: `count` bins between `low` and `high`
    (either limit None for its default). Anything else is read as the bin
    edges themselves: at least 2, finite, strictly increasing. By default,
    and for a missing limit, bins run from 0 (from the least positive
    frequency when `log`) to the greatest frequency of the modes; the count
    defaults to 100.
log : bool, default False
    Bins of equal ratio instead of equal width (with limits and a count).
power : {1, 2}, default 2
    What each sample adds to its cell: its amplitude (1) or its energy, the
    amplitude squared (2).
time_bins : int or array_like, optional
    A count of equal bins from the first abscissa to the last, or the edges
    themselves. By default one bin per sample, its edges halfway to the
    samples beside it (and half a step beyond the first and the last).
method : {'hilbert', 'nht', 'quadrature'}, default 'hilbert'
    How amplitude and frequency are computed (see `instantaneous`).
sparse : bool, default False
    Return the cells that samples landed in instead of the dense table.
threads : int, default 0
    Threads the modes are shared among, each mode computed whole by one of
    them; 0 means every core. The result does not depend on it.
)doc";

// The summing order is part of the promise: floating-point sums depend on it, so the sparse and
// dense forms can only agree bit for bit while both add in the same order.
const char* const kHilbertHuangDoc = R"doc(The Hilbert-Huang spectrum of the modes.

Every sample of every mode adds its amplitude (or energy) to the cell of its
time bin and the frequency bin of its instantaneous frequency. Samples whose
frequency is not finite, is negative or lies outside the frequency bins
(and, with time edges given, samples outside them) are left out and
counted. Bins are half-open, ``[edge, next edge)``, but for the last, which
holds its upper edge too. A cell sums its samples mode after mode and, in a
mode, in time order; the sparse and dense forms are the same bits.
)doc";

const char* const kHilbertHuangReturns = R"doc(
Returns
-------
HilbertHuangSpectrum
    A named tuple ``(spectrum, time_edges, frequency_edges)``. `spectrum` is
    a float64 array of shape (frequency bins, time bins), frequency along the
    first axis; with ``sparse=True`` it is a `SparseSpectrum`
    ``(frequency_bin, time_bin, value, shape)`` listing the cells, ordered by
    time bin and then frequency bin (``scipy.sparse.coo_array((value,
    (frequency_bin, time_bin)), shape=shape)`` makes a SciPy array of it). The
    edges are float64 arrays one longer than the bins. Its attributes `kept`
    (the samples in the spectrum) and `left_out` (a `LeftOut` of the samples
    left out by reason) count the samples, and `marginal` is the marginal
    spectrum, summed in the same pass over the samples (the values
    `marginal_spectrum` gives for the same arguments, bit for bit).

Raises
------
TypeError
    As `instantaneous`; if a count or `power` is not an integer, `log` or
    `sparse` not a bool, or `time_bins` neither a count nor edges.
ValueError
    As `instantaneous`; if `power` is not 1 or 2; if the frequency limits are
    not finite or not increasing (or `low` is not above 0 with `log`), a
    count is below 1, edges are too few, not finite or not strictly
    increasing, `log` comes with edges; if no frequency of the modes can give
    a missing limit. Bins that keep no sample are no error: the spectrum is
    then zeros, ``kept`` 0, and ``left_out`` counts where every sample went.

Notes
-----
A dense table with one time bin per sample holds ``8 * samples * bins``
bytes (800 MB for a million samples and 100 bins): take fewer time bins, or
the sparse form, for long records. The interpreter lock is released during
the work.

Examples
--------
>>> import numpy as np, emd_workbench
>>> t = np.arange(4000) * 0.001
>>> modes = np.array([np.cos(2 * np.pi * 40 * t), 0.5 * np.cos(2 * np.pi * 5 * t)])
>>> spectrum, time_edges, frequency_edges = emd_workbench.hilbert_huang(
...     modes, t, frequencies=(0.0, 100.0, 50), time_bins=8)
>>> spectrum.shape
(50, 8)
)doc";

// The remark on `sparse` is needed because the shared argument text lists that keyword and
// ReadSpectrumCall accepts it here too.
const char* const kMarginalDoc = R"doc(The marginal spectrum of the modes: their Hilbert-Huang spectrum summed over time.

Each frequency bin's cells are added in time order; the table of the whole
spectrum is never made. The arguments are those of `hilbert_huang` (`sparse`
makes no difference here).
)doc";

// In the example 50 bins from 0 to 100 are each 2 wide, so 40 is the lower edge of bin 20, and
// half-open bins count it there and not in bin 19.
const char* const kMarginalReturns = R"doc(
Returns
-------
MarginalSpectrum
    A named tuple ``(values, frequency_edges)`` of float64 arrays, one value
    per frequency bin and one edge more; its attributes `kept` and `left_out`
    count the samples as in `hilbert_huang`.

Raises
------
TypeError, ValueError
    As `hilbert_huang`.

Examples
--------
>>> import numpy as np, emd_workbench
>>> t = np.arange(4000) * 0.001
>>> values, edges = emd_workbench.marginal_spectrum(
...     np.cos(2 * np.pi * 40 * t), t, frequencies=(0.0, 100.0, 50))
>>> int(np.argmax(values)), float(edges[20])
(20, 40.0)
)doc";

// The modes a call works on, as read from its argument.
struct Modes {
    // Contiguous doubles in row order, converted if need be, which is what lets Values() hand the
    // table out flat. Holding the array here also keeps its memory alive while the engine reads
    // it.
    RowArray rows;
    bool single = false; // one-dimensional: one mode, and results shaped so
    // The length of one mode, not of the whole table.
    std::size_t samples = 0;

    // All modes as one flat run, one after another; the engine is given `samples` beside it to
    // tell where a mode ends. Three modes of 1000 samples give 3000 values. The span only borrows
    // from `rows`, so it must not outlive this Modes.
    emd::Span<const double> Values() const
    {
        return {rows.data(), static_cast<std::size_t>(rows.size())};
    }
    // The shape of the arrays `instantaneous` returns, equal to that of its input: (1000,) stays
    // (1000,), while a table with a single row stays (1, 1000) and is not flattened.
    std::vector<py::ssize_t> Shape() const
    {
        const auto n = static_cast<py::ssize_t>(samples);
        if (single)
            return {n};
        return {rows.shape(0), n};
    }
};

// Accepts a Decomposition by way of its `modes` array and anything else as an array. Both go
// through AsRows under the same argument name, so they meet the same checks and errors. The code
// after it counts on one or two dimensions.
Modes ReadModes(const py::object& value)
{
    Modes m;
    m.rows = py::isinstance<Decomposition>(value)
                 ? AsRows(value.cast<const Decomposition&>().modes, "modes")
                 : AsRows(value, "modes");
    m.single = m.rows.ndim() == 1;
    // The last axis is time in both layouts: (1000,) and (4, 1000) both give 1000.
    m.samples = static_cast<std::size_t>(m.rows.shape(m.rows.ndim() - 1));
    return m;
}

// What hilbert_huang and marginal_spectrum both read: the modes, their
// abscissae and the spectrum's options.
struct SpectrumCall {
    // The arrays are kept beside the options because the engine is later given spans into them, so
    // this struct has to live until the engine returns.
    Modes rows;
    std::optional<SampleArray> abscissae;
    emd::SpectrumOptions options;
};

// Reads in a fixed order: the modes first, since the abscissae are read against their sample
// count, and RejectUnknown last, since it must see which arguments the steps before it took.
SpectrumCall ReadSpectrumCall(const char* function, const py::args& args, const py::kwargs& kwargs)
{
    CallArguments call(function, args, kwargs, {"modes", "x"});
    Modes rows = ReadModes(call.TakeRequired("modes"));
    // Has to come before `rows` is moved into the result below.
    std::optional<SampleArray> abscissae = TakeAbscissae(call, rows.samples);
    SpectrumCall c{std::move(rows), std::move(abscissae), TakeSpectrumOptions(call)};
    call.RejectUnknown();
    return c;
}

// Copies, because the engine's std::size_t bin numbers must become the int64 values the sparse
// tuple promises; a vector of another element type cannot simply be handed over.
py::array_t<std::int64_t> Indices(const std::vector<std::size_t>& values)
{
    return TakeVector(std::vector<std::int64_t>(values.begin(), values.end()),
                      {static_cast<py::ssize_t>(values.size())});
}

// Takes the vector over from the caller, who must not use it afterwards.
py::array_t<double> Edges(std::vector<double>&& edges)
{
    // Read before the move, as a moved-from vector need not keep its size.
    const auto count = static_cast<py::ssize_t>(edges.size());
    return TakeVector(std::move(edges), {count});
}

// The named tuples the functions return, made once when the module loads.
// Those that carry counts besides their fields are subclasses with room for
// attributes.
struct ResultTypes {
    py::object instantaneous;
    py::object leftOut;
    py::object sparse;
    py::object spectrum;
    py::object marginal;
};

// Makes a class with collections.namedtuple. Its instances have no room for further attributes,
// since namedtuple sets empty __slots__; with `withAttributes` a subclass that declares no slots
// is made, whose instances have a __dict__. The extra values then stay out of the tuple itself, so
// unpacking still yields just the fields.
py::object NamedTuple(const char* name, const std::vector<std::string>& fields, const char* doc,
                      bool withAttributes = false)
{
    // Without `module`, namedtuple would guess the module from the calling frame. Pickle looks a
    // class up by module and name, so BindHilbert must publish each type under the name given
    // here.
    py::object type = py::module_::import("collections")
                          .attr("namedtuple")(name, fields, py::arg("module") = "emd_workbench");
    if (withAttributes) {
        py::dict body;
        // A class body without __module__ would get one from the calling frame, not from the base
        // class.
        body["__module__"] = "emd_workbench";
        // Calls the metaclass with name, bases and body, which is what a class statement does. The
        // subclass takes the place of its base under the same name.
        type = py::type::of(type)(name, py::make_tuple(type), body);
    }
    // Set after subclassing, because a class does not take over its base's __doc__.
    type.attr("__doc__") = doc;
    return type;
}

// The entries must stand in the order of the members of ResultTypes. All are py::object, so a
// swapped pair would compile and give results the wrong class. The field names matter in order
// too, since the tuples are filled by position.
ResultTypes MakeResultTypes()
{
    return {
        NamedTuple("Instantaneous", {"amplitude", "phase", "frequency"},
                   "Instantaneous amplitude, unwrapped phase (radians) and frequency (cycles per "
                   "unit of x) of each mode: `instantaneous` returns it."),
        NamedTuple("LeftOut", {"not_finite", "negative", "outside_frequencies", "outside_time"},
                   "The samples a spectrum left out, each counted once under the first reason "
                   "that applies: frequency or amplitude not finite, frequency negative, outside "
                   "the frequency bins, abscissa outside the time bins."),
        NamedTuple("SparseSpectrum", {"frequency_bin", "time_bin", "value", "shape"},
                   "The cells of a Hilbert-Huang spectrum that samples landed in (int64 bin "
                   "numbers and float64 values, by time bin and then frequency bin), and the "
                   "shape (frequency bins, time bins) of the whole table."),
        NamedTuple("HilbertHuangSpectrum", {"spectrum", "time_edges", "frequency_edges"},
                   "A Hilbert-Huang spectrum and its bin edges: `hilbert_huang` returns it. "
                   "`kept` counts the samples in it, `left_out` (a LeftOut) those left out; "
                   "`marginal` is its marginal spectrum.",
                   true),
        NamedTuple("MarginalSpectrum", {"values", "frequency_edges"},
                   "A marginal spectrum and its frequency bin edges: `marginal_spectrum` returns "
                   "it. `kept` counts the samples in it, `left_out` (a LeftOut) those left out.",
                   true),
    };
}

// Sets the counts as attributes, which works only on types made with `withAttributes`; a plain
// named tuple would raise AttributeError. Both spectrum functions call it, so their counts have
// the same form.
void Count(py::object& result, const ResultTypes& types, std::size_t kept, const emd::LeftOut& out)
{
    result.attr("kept") = kept;
    // Filled by position: the order must match the LeftOut fields in MakeResultTypes, or counts
    // would appear under the wrong reason without any error.
    result.attr("left_out") =
        types.leftOut(out.notFinite, out.negative, out.outsideFrequencies, out.outsideTime);
}

} // namespace

void BindHilbert(py::module_& m)
{
    // The lambdas capture copies, but a copied py::object is one more reference to the same class.
    // Checking a result with isinstance against the module's attribute therefore works.
    const ResultTypes types = MakeResultTypes();
    m.attr("Instantaneous") = types.instantaneous;
    m.attr("LeftOut") = types.leftOut;
    m.attr("SparseSpectrum") = types.sparse;
    m.attr("HilbertHuangSpectrum") = types.spectrum;
    m.attr("MarginalSpectrum") = types.marginal;

    // A local string is enough for the docstring, since pybind11 keeps its own copy of the text
    // when the function is defined.
    const std::string instantaneousDoc = InstantaneousSignature() + kInstantaneousDoc;
    m.def(
        "instantaneous",
        [types](const py::args& args, const py::kwargs& kwargs) {
            CallArguments call("instantaneous", args, kwargs, {"modes", "x"});
            // Read before the abscissae, whose number is checked against the samples of a mode.
            const Modes rows = ReadModes(call.TakeRequired("modes"));
            const std::optional<SampleArray> abscissae = TakeAbscissae(call, rows.samples);
            const emd::InstantaneousOptions options = TakeInstantaneousOptions(call);
            // Comes before the output arrays are made, so a misspelt keyword fails before any
            // large allocation or computation.
            call.RejectUnknown();
            // Written once, straight into the arrays returned (numpy's own
            // memory, which it asks the system to back by huge pages).
            py::array_t<double> amplitude(rows.Shape());
            py::array_t<double> phase(rows.Shape());
            py::array_t<double> frequency(rows.Shape());
            // The element count of the whole table, the same for all three arrays as they share
            // one shape: 3 modes of 1000 samples make 3000.
            const auto values = static_cast<std::size_t>(amplitude.size());
            // The pointers are fetched while the lock is still held. The arrays are locals of the
            // lambda and outlive the block below, so the spans stay valid while the engine writes
            // through them.
            const emd::InstantaneousRows out{{amplitude.mutable_data(), values},
                                             {phase.mutable_data(), values},
                                             {frequency.mutable_data(), values}};
            {
                // No Python object may be made, copied or released in this block. Its closing
                // brace takes the lock back before the tuple is built, and an exception from the
                // engine takes it back too while leaving the block, before pybind11 turns it into
                // a Python error.
                py::gil_scoped_release unlocked;
                emd::InstantaneousWorkspace workspace;
                emd::InstantaneousInto(rows.Values(), rows.samples, AsSpan(abscissae), out, workspace,
                                       options);
            }
            return types.instantaneous(amplitude, phase, frequency);
        },
        instantaneousDoc.c_str());

    const std::string hilbertHuangDoc =
        SpectrumSignature("hilbert_huang") + kHilbertHuangDoc + kSpectrumArguments + kHilbertHuangReturns;
    m.def(
        "hilbert_huang",
        [types](const py::args& args, const py::kwargs& kwargs) {
            const SpectrumCall call = ReadSpectrumCall("hilbert_huang", args, kwargs);
            // Declared outside the unlocked block so that it survives it. It is filled without the
            // lock, and its vectors become Python arrays only afterwards.
            emd::SpectrumResult s;
            {
                py::gil_scoped_release unlocked;
                s = emd::HilbertHuang(call.rows.Values(), call.rows.samples, AsSpan(call.abscissae),
                                      call.options);
            }
            const auto f = static_cast<py::ssize_t>(s.frequencyBins);
            const auto t = static_cast<py::ssize_t>(s.timeBins);
            py::object spectrum;
            // The engine fills the cells or the dense table according to this same option, so the
            // branch has to test what was passed to it.
            if (call.options.sparse) {
                // Kept in a variable because the vector is moved in the call below, where its size
                // could no longer be relied on.
                const auto cells = static_cast<py::ssize_t>(s.cells.value.size());
                // The three arrays run in parallel, one entry a cell. The shape goes with them
                // because empty bins leave no trace in the cells: the highest bin numbers present
                // need not reach the last bins.
                spectrum = types.sparse(Indices(s.cells.frequencyBin), Indices(s.cells.timeBin),
                                        TakeVector(std::move(s.cells.value), {cells}),
                                        py::make_tuple(f, t));
            } else {
                // Frequency is the first axis, so the values lie one frequency bin after another,
                // each with its time bins in order: 50 by 8 bins take 400 values. The vector is
                // moved because a dense table can be very large.
                spectrum = TakeVector(std::move(s.values), {f, t});
            }
            // Each vector of `s` is moved out just once; the counts used below are not touched by
            // these moves.
            py::object result =
                types.spectrum(spectrum, Edges(std::move(s.timeEdges)), Edges(std::move(s.frequencyEdges)));
            Count(result, types, s.kept, s.leftOut);
            // An attribute and not a fourth field, so that unpacking into spectrum and two edge
            // arrays keeps working. It has one value per frequency bin, whichever form the
            // spectrum took.
            result.attr("marginal") = TakeVector(std::move(s.marginal), {f});
            return result;
        },
        hilbertHuangDoc.c_str());

    const std::string marginalDoc = SpectrumSignature("marginal_spectrum") + kMarginalDoc + kSpectrumArguments + kMarginalReturns;
    m.def(
        "marginal_spectrum",
        [types](const py::args& args, const py::kwargs& kwargs) {
            // Reads the same arguments as hilbert_huang, so one set of keywords can be passed to
            // both functions.
            const SpectrumCall call = ReadSpectrumCall("marginal_spectrum", args, kwargs);
            emd::MarginalResult r;
            {
                // The same rule as above: only C++ data is touched until the brace, and the arrays
                // read stay alive in `call`.
                py::gil_scoped_release unlocked;
                r = emd::MarginalSpectrum(call.rows.Values(), call.rows.samples,
                                          AsSpan(call.abscissae), call.options);
            }
            // Taken from the values before they are moved; there is one edge more than this.
            const auto bins = static_cast<py::ssize_t>(r.values.size());
            py::object result = types.marginal(TakeVector(std::move(r.values), {bins}),
                                               Edges(std::move(r.frequencyEdges)));
            Count(result, types, r.kept, r.leftOut);
            return result;
        },
        marginalDoc.c_str());
}
