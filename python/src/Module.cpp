// The compiled part of the emd_workbench package: its functions, the result
// class and their docstrings (numpy format).
#include "DecomposeBinding.h"
#include "TestSignalBinding.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>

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
    mode ``ratios`` and ``reversals``. Unpacks as ``modes, residue``.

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

} // namespace

PYBIND11_MODULE(_core, m)
{
    m.doc() = "Empirical mode decomposition by the EMD Workbench engine (compiled part).";

    py::class_<Decomposition>(m, "Decomposition", R"doc(The result of `decompose`.

Attributes
----------
modes : ndarray, shape (k, n)
    The k modes, one per row, fastest first (k = 0 when the signal has at most
    `min_extrema` slope reversals to begin with).
residue : ndarray, shape (n,)
    The signal less every mode, subtracted mode after mode.
ratios : ndarray, shape (k,)
    Energy ratio of the last sifting pass of each mode. Below the threshold
    when the mode converged; at or above it when the mode ran out of passes.
reversals : ndarray of int32, shape (k,)
    Slope reversals of the residue each mode was sifted out of.
residue_reversals : int
    Slope reversals of the final residue.

Unpacks as ``modes, residue = decompose(y)``.
)doc")
        .def_readonly("modes", &Decomposition::modes)
        .def_readonly("residue", &Decomposition::residue)
        .def_readonly("ratios", &Decomposition::ratios)
        .def_readonly("reversals", &Decomposition::reversals)
        .def_readonly("residue_reversals", &Decomposition::residueReversals)
        .def("__iter__",
             [](const Decomposition& d) { return py::iter(py::make_tuple(d.modes, d.residue)); })
        .def("__repr__", [](const Decomposition& d) {
            return "<Decomposition of " + std::to_string(d.residue.shape(0)) + " samples into " +
                   std::to_string(d.modes.shape(0)) + " modes>";
        });

    m.def("decompose", &DecomposeSamples, kDecomposeDoc, py::arg("y"), py::arg("x") = py::none(),
          py::kw_only(), py::arg("min_extrema") = 2, py::arg("threshold") = 0.0015);
    m.def("test_signal", &TestSignal, kTestSignalDoc, py::arg("components"), py::arg("n") = 2000,
          py::kw_only(), py::arg("seed") = py::none());
}
