#include "HilbertBinding.h"

#include "DecomposeBinding.h"
#include "OwnedArrays.h"
#include "SampleArrays.h"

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

const char* const kInstantaneousDoc = R"doc(Instantaneous amplitude, phase and frequency of each mode.

Parameters
----------
modes : Decomposition or array_like
    The modes: a `Decomposition` (its ``modes``), a two-dimensional array of
    real numbers with one mode a row, or a one-dimensional array for a single
    mode. Every value must be finite.
x : array_like, optional
    The abscissae the modes share, as many as each mode has samples, finite,
    strictly increasing and uniformly spaced (every step within 1e-6 of the
    mean step, plus the abscissae's own rounding). Defaults to the sample
    indices 0, 1, 2, ...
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
    If `modes` or `x` holds values that are not real numbers, or `method`
    is not a string.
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

const char* const kSpectrumArguments = R"doc(
Parameters
----------
modes : Decomposition or array_like
    The modes, as `instantaneous` takes them; pass the rows wanted (say
    ``result.modes[1:4]``) for a spectrum of some of them.
x : array_like, optional
    Their abscissae, as `instantaneous` takes them.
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
)doc";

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
    As `instantaneous`, or if a count or `power` is not an integer.
ValueError
    As `instantaneous`; if `power` is not 1 or 2; if the frequency limits are
    not finite or not increasing (or `low` is not above 0 with `log`), a
    count is below 1, edges are too few, not finite or not strictly
    increasing, `log` comes with edges; if no frequency of the modes can give
    a missing limit; or if the bins leave out every sample.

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

const char* const kMarginalDoc = R"doc(The marginal spectrum of the modes: their Hilbert-Huang spectrum summed over time.

Each frequency bin's cells are added in time order; the table of the whole
spectrum is never made. The arguments are those of `hilbert_huang` (`sparse`
makes no difference here).
)doc";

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
    RowArray rows;
    bool single = false; // one-dimensional: one mode, and results shaped so
    std::size_t samples = 0;

    emd::Span<const double> Values() const
    {
        return {rows.data(), static_cast<std::size_t>(rows.size())};
    }
    std::vector<py::ssize_t> Shape() const
    {
        const auto n = static_cast<py::ssize_t>(samples);
        if (single)
            return {n};
        return {rows.shape(0), n};
    }
};

Modes ReadModes(const py::object& value)
{
    Modes m;
    m.rows = py::isinstance<Decomposition>(value)
                 ? AsRows(value.cast<const Decomposition&>().modes, "modes")
                 : AsRows(value, "modes");
    m.single = m.rows.ndim() == 1;
    m.samples = static_cast<std::size_t>(m.rows.shape(m.rows.ndim() - 1));
    return m;
}

emd::FrequencyMethod ReadMethod(const py::object& method)
{
    if (!py::isinstance<py::str>(method))
        throw py::type_error("method must be a string, not " +
                             py::str(py::type::of(method).attr("__name__")).cast<std::string>());
    const std::string name = method.cast<std::string>();
    if (name == "hilbert")
        return emd::FrequencyMethod::Hilbert;
    if (name == "nht")
        return emd::FrequencyMethod::NormalizedHilbert;
    if (name == "quadrature")
        return emd::FrequencyMethod::DirectQuadrature;
    throw py::value_error("method must be 'hilbert', 'nht' or 'quadrature', not " +
                          py::repr(method).cast<std::string>());
}

// An integer (numpy's too, bools not), or TypeError naming it.
long long ReadInteger(const py::handle& value, const std::string& name)
{
    if (!py::isinstance<py::bool_>(value)) {
        const auto index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
        if (index) {
            int overflow = 0;
            const long long result = PyLong_AsLongLongAndOverflow(index.ptr(), &overflow);
            if (overflow == 0)
                return result;
            throw py::value_error(name + " is out of range: " + py::str(index).cast<std::string>());
        }
        PyErr_Clear();
    }
    throw py::type_error(name + " must be an integer, not " +
                         py::str(py::type::of(value).attr("__name__")).cast<std::string>());
}

std::size_t ReadCount(const py::handle& value, const std::string& name)
{
    const long long count = ReadInteger(value, name);
    if (count < 1)
        throw py::value_error(name + " must be at least 1, not " + std::to_string(count));
    return static_cast<std::size_t>(count);
}

std::vector<double> ReadEdges(const py::handle& value, const char* name)
{
    const SampleArray edges = AsSamples(value, name);
    return {edges.data(), edges.data() + edges.size()};
}

std::optional<double> ReadLimit(const py::handle& value, const char* name)
{
    if (value.is_none())
        return std::nullopt;
    try {
        return value.cast<double>();
    } catch (const py::cast_error&) {
        throw py::type_error(std::string("frequencies ") + name + " must be a real number or None, not " +
                             py::str(py::type::of(value).attr("__name__")).cast<std::string>());
    }
}

// (low, high, count) as a tuple; anything else is the edges.
emd::FrequencyBins ReadFrequencies(const py::object& value, bool log)
{
    emd::FrequencyBins bins;
    bins.logarithmic = log;
    if (value.is_none())
        return bins;
    if (py::isinstance<py::tuple>(value)) {
        const py::tuple limits = value.cast<py::tuple>();
        if (limits.size() != 3)
            throw py::value_error("frequencies must be a tuple (low, high, count) or an array of "
                                  "edges, not a tuple of " + std::to_string(limits.size()));
        bins.low = ReadLimit(limits[0], "low");
        bins.high = ReadLimit(limits[1], "high");
        if (!limits[2].is_none())
            bins.count = ReadCount(limits[2], "frequencies count");
        return bins;
    }
    bins.edges = ReadEdges(value, "frequencies");
    return bins;
}

// A Python or numpy integer (an array, whose __index__ fails unless it holds
// one value, is not).
bool IsInteger(const py::handle& value)
{
    return (PyLong_Check(value.ptr()) && !py::isinstance<py::bool_>(value)) ||
           py::isinstance(value, py::module_::import("numpy").attr("integer"));
}

emd::TimeBins ReadTimeBins(const py::object& value)
{
    emd::TimeBins bins;
    if (value.is_none())
        return bins;
    if (IsInteger(value))
        bins.count = ReadCount(value, "time_bins");
    else
        bins.edges = ReadEdges(value, "time_bins");
    return bins;
}

emd::SpectrumOptions ReadSpectrumOptions(const py::object& frequencies, bool log,
                                         const py::object& power, const py::object& timeBins,
                                         const py::object& method, bool sparse)
{
    emd::SpectrumOptions options;
    options.frequencies = ReadFrequencies(frequencies, log);
    options.timeBins = ReadTimeBins(timeBins);
    const long long p = ReadInteger(power, "power");
    if (p != 1 && p != 2)
        throw py::value_error("power must be 1 (amplitude) or 2 (energy), not " + std::to_string(p));
    options.power = static_cast<int>(p);
    options.sparse = sparse;
    options.instantaneous.method = ReadMethod(method);
    return options;
}

// What hilbert_huang and marginal_spectrum both read: the modes, their
// abscissae and the spectrum's options.
struct SpectrumCall {
    Modes rows;
    std::optional<SampleArray> abscissae;
    emd::SpectrumOptions options;
};

SpectrumCall ReadSpectrumCall(const py::object& modes, const py::object& x,
                              const py::object& frequencies, bool log, const py::object& power,
                              const py::object& timeBins, const py::object& method, bool sparse)
{
    SpectrumCall call{ReadModes(modes), std::nullopt, {}};
    if (!x.is_none())
        call.abscissae = AsSamples(x, "x");
    call.options = ReadSpectrumOptions(frequencies, log, power, timeBins, method, sparse);
    return call;
}

py::array_t<std::int64_t> Indices(const std::vector<std::size_t>& values)
{
    return TakeVector(std::vector<std::int64_t>(values.begin(), values.end()),
                      {static_cast<py::ssize_t>(values.size())});
}

py::array_t<double> Edges(std::vector<double>&& edges)
{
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

py::object NamedTuple(const char* name, const std::vector<std::string>& fields, const char* doc,
                      bool withAttributes = false)
{
    py::object type = py::module_::import("collections")
                          .attr("namedtuple")(name, fields, py::arg("module") = "emd_workbench");
    if (withAttributes) {
        py::dict body;
        body["__module__"] = "emd_workbench";
        type = py::type::of(type)(name, py::make_tuple(type), body);
    }
    type.attr("__doc__") = doc;
    return type;
}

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

void Count(py::object& result, const ResultTypes& types, std::size_t kept, const emd::LeftOut& out)
{
    result.attr("kept") = kept;
    result.attr("left_out") =
        types.leftOut(out.notFinite, out.negative, out.outsideFrequencies, out.outsideTime);
}

} // namespace

void BindHilbert(py::module_& m)
{
    const ResultTypes types = MakeResultTypes();
    m.attr("Instantaneous") = types.instantaneous;
    m.attr("LeftOut") = types.leftOut;
    m.attr("SparseSpectrum") = types.sparse;
    m.attr("HilbertHuangSpectrum") = types.spectrum;
    m.attr("MarginalSpectrum") = types.marginal;

    m.def(
        "instantaneous",
        [types](const py::object& modes, const py::object& x, const py::object& method) {
            const Modes rows = ReadModes(modes);
            std::optional<SampleArray> abscissae;
            if (!x.is_none())
                abscissae = AsSamples(x, "x");
            emd::InstantaneousOptions options;
            options.method = ReadMethod(method);
            // Written once, straight into the arrays returned (numpy's own
            // memory, which it asks the system to back by huge pages).
            py::array_t<double> amplitude(rows.Shape());
            py::array_t<double> phase(rows.Shape());
            py::array_t<double> frequency(rows.Shape());
            const auto values = static_cast<std::size_t>(amplitude.size());
            const emd::InstantaneousRows out{{amplitude.mutable_data(), values},
                                             {phase.mutable_data(), values},
                                             {frequency.mutable_data(), values}};
            {
                py::gil_scoped_release unlocked;
                emd::InstantaneousWorkspace workspace;
                emd::InstantaneousInto(rows.Values(), rows.samples, AsSpan(abscissae), out, workspace,
                                       options);
            }
            return types.instantaneous(amplitude, phase, frequency);
        },
        kInstantaneousDoc, py::arg("modes"), py::arg("x") = py::none(), py::kw_only(),
        py::arg("method") = "hilbert");

    const std::string hilbertHuangDoc =
        std::string(kHilbertHuangDoc) + kSpectrumArguments + kHilbertHuangReturns;
    m.def(
        "hilbert_huang",
        [types](const py::object& modes, const py::object& x, const py::object& frequencies,
                bool log, const py::object& power, const py::object& timeBins,
                const py::object& method, bool sparse) {
            const SpectrumCall call =
                ReadSpectrumCall(modes, x, frequencies, log, power, timeBins, method, sparse);
            emd::SpectrumResult s;
            {
                py::gil_scoped_release unlocked;
                s = emd::HilbertHuang(call.rows.Values(), call.rows.samples, AsSpan(call.abscissae),
                                      call.options);
            }
            const auto f = static_cast<py::ssize_t>(s.frequencyBins);
            const auto t = static_cast<py::ssize_t>(s.timeBins);
            py::object spectrum;
            if (sparse) {
                const auto cells = static_cast<py::ssize_t>(s.cells.value.size());
                spectrum = types.sparse(Indices(s.cells.frequencyBin), Indices(s.cells.timeBin),
                                        TakeVector(std::move(s.cells.value), {cells}),
                                        py::make_tuple(f, t));
            } else {
                spectrum = TakeVector(std::move(s.values), {f, t});
            }
            py::object result =
                types.spectrum(spectrum, Edges(std::move(s.timeEdges)), Edges(std::move(s.frequencyEdges)));
            Count(result, types, s.kept, s.leftOut);
            result.attr("marginal") = TakeVector(std::move(s.marginal), {f});
            return result;
        },
        hilbertHuangDoc.c_str(), py::arg("modes"), py::arg("x") = py::none(), py::kw_only(),
        py::arg("frequencies") = py::none(), py::arg("log") = false, py::arg("power") = 2,
        py::arg("time_bins") = py::none(), py::arg("method") = "hilbert", py::arg("sparse") = false);

    const std::string marginalDoc = std::string(kMarginalDoc) + kSpectrumArguments + kMarginalReturns;
    m.def(
        "marginal_spectrum",
        [types](const py::object& modes, const py::object& x, const py::object& frequencies,
                bool log, const py::object& power, const py::object& timeBins,
                const py::object& method, bool sparse) {
            const SpectrumCall call =
                ReadSpectrumCall(modes, x, frequencies, log, power, timeBins, method, sparse);
            emd::MarginalResult r;
            {
                py::gil_scoped_release unlocked;
                r = emd::MarginalSpectrum(call.rows.Values(), call.rows.samples,
                                          AsSpan(call.abscissae), call.options);
            }
            const auto bins = static_cast<py::ssize_t>(r.values.size());
            py::object result = types.marginal(TakeVector(std::move(r.values), {bins}),
                                               Edges(std::move(r.frequencyEdges)));
            Count(result, types, r.kept, r.leftOut);
            return result;
        },
        marginalDoc.c_str(), py::arg("modes"), py::arg("x") = py::none(), py::kw_only(),
        py::arg("frequencies") = py::none(), py::arg("log") = false, py::arg("power") = 2,
        py::arg("time_bins") = py::none(), py::arg("method") = "hilbert", py::arg("sparse") = false);
}
