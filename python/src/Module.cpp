// The compiled part of the emd_workbench package: its functions, the result
// class and their docstrings (numpy format).
#include "DecomposeBinding.h"
#include "EnsembleBinding.h"
#include "TestSignalBinding.h"

#include <emd/Ensemble.h>
#include <emd/Options.h>
#include <emd/Version.h>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <utility>

namespace {

const char* const kDecomposeDoc = R"doc(Split a sampled signal into modes by empirical mode decomposition.

Each mode is sifted out of what the modes before it left: the mean of the
upper and lower natural cubic-spline envelopes (through the maxima and the
minima) is subtracted pass after pass until it carries less than `threshold`
of the component's energy, or after 101 passes. Decomposition stops when the
residue has at most `min_extrema` slope reversals, or at 100 modes. The
results are bit for bit those of the C++ engine (``HHT::Decompose``) on the
same arrays.

Parameters
----------
y : array_like
    The samples to decompose: a one-dimensional sequence of real numbers
    (bools, integers and reals are read as float64). A contiguous float64
    array is used in place; anything else is copied once. Values that are not
    finite are not refused: they reach the engine as they are. A NaN makes
    every energy ratio NaN, so each mode takes all 101 passes and the
    decomposition usually runs to 100 modes, with the NaN carried into every
    mode and the residue; an infinity turns the modes into NaN wherever it
    reaches. Check ``numpy.isfinite(y).all()`` first where that is unwanted.
x : array_like, optional
    The abscissae of the samples, as many as `y`, finite and strictly
    increasing. Defaults to the sample indices 0, 1, 2, ... The results depend
    on `x` only through the abscissae of the spline envelopes.
min_extrema : int, default 2
    Stop once the residue has at most this many slope reversals. Below 0, the
    decomposition always runs to 100 modes.
threshold : float, default 0.0015
    A sifting pass whose mean envelope carries less than this fraction of the
    component's energy ends the mode.

Returns
-------
Decomposition
    ``modes`` (2-D, one row per mode, fastest first), ``residue``, and per
    mode ``ratios``, ``passes`` and ``reversals``. Unpacks as
    ``modes, residue``.

Raises
------
TypeError
    If `y` or `x` holds values that are not real numbers (strings, objects,
    complex numbers).
ValueError
    If `y` or `x` is not one-dimensional, `x` differs from `y` in length, or
    `x` is not finite and strictly increasing.

Notes
-----
The interpreter lock is released while the engine runs, so threads decompose
different signals in parallel. Arrays passed in must not be changed by
another thread during the call. The arrays returned own their memory.

Examples
--------
>>> import numpy as np, emd_workbench
>>> t = np.arange(2000) * 0.001
>>> modes, residue = emd_workbench.decompose(np.sin(2 * np.pi * 50 * t) + t, t)
>>> np.allclose(modes.sum(axis=0) + residue, np.sin(2 * np.pi * 50 * t) + t)
True
)doc";

const char* const kTestSignalDoc = R"doc(Generate the desktop window's test signal: seven jittered sines.

Sample i is the sum over the seven components of
``sin(2*pi*frequency*x[i] + phase) * (1 + jitter) * amplitude``, where the
phase is drawn uniformly within +-pi*phase_jitter and the jitter within
+-amplitude_jitter, afresh for every sample and component. ``x`` starts at 0
and is accumulated in steps of 0.001.

Parameters
----------
components : array_like, shape (7, 4)
    Seven rows of (frequency, amplitude, phase jitter, amplitude jitter);
    ``DEFAULT_COMPONENTS`` holds those the window opens with.
n : int, default 2000
    Number of samples (the window makes 2000).
seed : int, optional
    Seed the C library's generator (``srand``) before drawing. Without it the
    draws go on from where the process's generator stands. A fresh process
    stands where ``srand(1)`` puts it, so the first call without a seed, or any
    call with ``seed=1``, gives the signal of the window's first Generate
    after start; each call after that continues the sequence as the window's
    next Generate would.

Returns
-------
x, y : ndarray
    The abscissae and the samples, float64 arrays of length `n`.

Raises
------
TypeError
    If `components` holds values that are not real numbers.
ValueError
    If `components` is not seven rows of four, or `n` is negative.

Notes
-----
Every call draws exactly ``2 * 7 * n`` numbers from the process-wide
generator of the C library, which anything else in the process that calls
``rand()`` also advances.
)doc";


// The parts of the two ensemble docstrings that differ; the rest is shared.
const char* const kEemdSummary = R"doc(Split a signal into modes by ensemble EMD (EEMD).

Member i decomposes ``y + noise * std(y) * w_i`` into exactly `modes` modes,
where ``w_i`` is white Gaussian noise of variance 1 (a member whose residue
runs out of slope reversals first has zero modes for the rest); each mode is
the mean of the members' modes, the residue the mean of their residues (Wu and
Huang, 2009). The result always has `modes` rows. Modes and residue add up to
`y` plus the mean of the members' noise, whose standard deviation is
``noise * std(y) / sqrt(members)``.
)doc";

const char* const kCeemdanSummary = R"doc(Split a signal into modes by CEEMDAN.

Complete ensemble EMD with adaptive noise (Torres et al., 2011). Mode 1 is
the mean over the members of the first mode of ``y + noise * std(y) * w_i``,
where ``w_i`` is white Gaussian noise of variance 1; mode k the mean of the
first mode of ``r + noise * std(r) * E_(k-1)(w_i)``, where r is what the
modes before it left and ``E_(k-1)(w_i)`` the (k-1)-th mode of member i's
noise. It stops at `modes` modes or when r has at most 2 slope
reversals, so the result may have fewer rows. Modes and residue add back up to
`y` to rounding: at each sample within ``M * 2**-52`` times the sum of the
magnitudes of the M modes and the residue there.
)doc";

const char* const kEnsembleDetails = R"doc(
Each member's modes are sifted as `decompose` sifts (threshold 0.0015, at
most 101 passes a mode, stopping at 2 slope reversals). With ``members=1`` and
``noise=0`` both methods give exactly the first `modes` modes of `decompose`.
The results are bit for bit those of the C++ engine (``Eemd``, ``Ceemdan``) on
the same arrays and options, whatever the thread count.

Parameters
----------
y : array_like
    The samples to decompose, at least 3: a one-dimensional sequence of real
    numbers, read as `decompose` reads it.
x : array_like, optional
    The abscissae of the samples, as many as `y`, finite and strictly
    increasing. Defaults to the sample indices 0, 1, 2, ...
members : int, default 100
    Ensemble size: how many noisy copies are decomposed (at least 1).
noise : float, default 0.2
    Noise amplitude relative to the standard deviation of what it is added
    to; finite and not negative. 0 adds no noise.
modes : int, optional
    Number of modes wanted, at least 1. Defaults to ``floor(log2(len(y))) - 1``
    (at least 1).
seed : int, default 0
    Picks the noise, 0 to 2**64 - 1. The same seed gives the same noise on
    every machine, and the same noise to both methods.
threads : int, default 0
    Threads the members run on; 0 means one per core. The result does not
    depend on it.
progress : callable, optional
    Called as ``progress(done, total)`` on the calling thread, with the
    interpreter lock held, after each member is added to the ensemble:
    `done` counts up by one to at most `total`, which is `members` for EEMD
    and ``members * modes`` for CEEMDAN (which stops short of it when it runs
    out of modes early). Return False (any false value other than None) to
    cancel the run; an exception it raises cancels the run and comes out of
    this call unchanged.

Returns
-------
Decomposition
    ``modes`` (2-D, one row per mode, fastest first) and ``residue``; unpacks
    as ``modes, residue``. ``ratios``, ``reversals`` and
    ``residue_reversals`` describe a single sifting, which an ensemble does
    not have: they are None.

Raises
------
TypeError
    If `y` or `x` holds values that are not real numbers, or an option is not
    of its type.
ValueError
    If `y` or `x` is refused as by `decompose`, `y` has fewer than 3 samples,
    or an option is out of its range; the message names it.
Cancelled
    If `progress` returned False. No partial result is returned.
KeyboardInterrupt
    If Ctrl-C is pressed during the run: it is checked after each member, so
    the run stops within one member's time.

Notes
-----
The interpreter lock is released while the members are decomposed (it is
taken back only to call `progress` and check for Ctrl-C), so other Python
threads run meanwhile. Arrays passed in must not be changed by another thread
during the call. The arrays returned own their memory.
)doc";

const char* const kEemdExample = R"doc(
Examples
--------
>>> import numpy as np, emd_workbench
>>> t = np.arange(1000) * 0.001
>>> y = np.sin(2 * np.pi * 5 * t) + 0.3 * np.sin(2 * np.pi * 80 * t) * (t > 0.5)
>>> modes, residue = emd_workbench.eemd(y, t, members=50, modes=6)
>>> modes.shape
(6, 1000)
)doc";

const char* const kCeemdanExample = R"doc(
Examples
--------
>>> import numpy as np, emd_workbench
>>> t = np.arange(1000) * 0.001
>>> y = np.sin(2 * np.pi * 5 * t) + 0.3 * np.sin(2 * np.pi * 80 * t) * (t > 0.5)
>>> modes, residue = emd_workbench.ceemdan(y, t, members=50)
>>> np.allclose(modes.sum(axis=0) + residue, y)
True
)doc";

const char* const kCancelledDoc = R"doc(Raised when a progress callback returns False.

`eemd` and `ceemdan` raise it, a subclass of RuntimeError. The run stops
within one member's time and returns nothing.
)doc";

} // namespace

PYBIND11_MODULE(_core, m)
{
    m.doc() = "Empirical mode decomposition by the EMD Workbench engine (compiled part).";
    m.attr("__version__") = emd::kVersion;
    m.attr("DEFAULT_COMPONENTS") = DefaultComponents();

    py::class_<Decomposition>(m, "Decomposition", R"doc(The result of every decomposition function.

Returned by `decompose`, `eemd` and `ceemdan`.

Attributes
----------
modes : ndarray, shape (k, n)
    The k modes, one per row, fastest first (k = 0 when the signal has at most
    `min_extrema` slope reversals to begin with).
residue : ndarray, shape (n,)
    The signal less every mode, subtracted mode after mode.
ratios : ndarray, shape (k,), or None
    Energy ratio of the last sifting pass of each mode. Below the threshold
    when the mode converged; at or above it when the mode ran out of passes.
passes : ndarray of int64, shape (k,), or None
    Sifting passes each mode took.
reversals : ndarray of int64, shape (k,), or None
    Slope reversals of the residue each mode was sifted out of.
residue_reversals : int or None
    Slope reversals of the final residue.

The last four describe one sifting: `decompose` fills them, `eemd` and
`ceemdan`, whose modes are means over many siftings, leave them None.

Unpacks as ``modes, residue = decompose(y)``.
)doc")
        .def_readonly("modes", &Decomposition::modes)
        .def_readonly("residue", &Decomposition::residue)
        .def_readonly("ratios", &Decomposition::ratios)
        .def_readonly("passes", &Decomposition::passes)
        .def_readonly("reversals", &Decomposition::reversals)
        .def_readonly("residue_reversals", &Decomposition::residueReversals)
        .def("__iter__",
             [](const Decomposition& d) { return py::iter(py::make_tuple(d.modes, d.residue)); })
        .def("__repr__", [](const Decomposition& d) {
            return "<Decomposition of " + std::to_string(d.residue.shape(0)) + " samples into " +
                   std::to_string(d.modes.shape(0)) + " modes>";
        });

    const emd::SiftOptions defaults;
    m.def(
        "decompose",
        [](py::object y, py::object x, std::int64_t minExtrema, double threshold) {
            emd::SiftOptions options = emd::WindowOptions();
            options.minExtrema = minExtrema;
            options.threshold = threshold;
            return DecomposeSamples(std::move(y), std::move(x), options);
        },
        kDecomposeDoc, py::arg("y"), py::arg("x") = py::none(), py::kw_only(),
        py::arg("min_extrema") = defaults.minExtrema, py::arg("threshold") = defaults.threshold);
    m.def("test_signal", &TestSignal, kTestSignalDoc, py::arg("components"), py::arg("n") = 2000,
          py::kw_only(), py::arg("seed") = py::none());

    py::register_exception<emd::Cancelled>(m, "Cancelled", PyExc_RuntimeError).doc() =
        kCancelledDoc;
    const std::string eemdDoc = std::string(kEemdSummary) + kEnsembleDetails + kEemdExample;
    const std::string ceemdanDoc =
        std::string(kCeemdanSummary) + kEnsembleDetails + kCeemdanExample;
    const auto bindEnsemble = [&m](const char* name, auto method, const std::string& doc) {
        m.def(
            name,
            [method](py::object y, py::object x, long long members, double noise,
                     py::object modes, py::object seed, long long threads, py::object progress) {
                return method(std::move(y), std::move(x),
                              EnsembleArguments{members, noise, std::move(modes), std::move(seed),
                                                threads, std::move(progress)});
            },
            doc.c_str(), py::arg("y"), py::arg("x") = py::none(), py::kw_only(),
            py::arg("members") = emd::kDefaultMembers, py::arg("noise") = emd::kDefaultNoise,
            py::arg("modes") = py::none(),
            py::arg("seed") = 0, py::arg("threads") = 0, py::arg("progress") = py::none());
    };
    bindEnsemble("eemd", &EemdSamples, eemdDoc);
    bindEnsemble("ceemdan", &CeemdanSamples, ceemdanDoc);
}
