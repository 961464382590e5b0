// emd_workbench.decompose: numpy arrays in, the engine's modes and residue out.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

namespace py = pybind11;

// The result handed to Python. Every array owns its memory: nothing points
// into the HHT object, which is gone by the time the caller sees them.
struct Decomposition {
    py::array_t<double> modes;      // (modes, n), fastest first
    py::array_t<double> residue;    // (n,)
    py::array_t<double> ratios;     // (modes,): energy ratio of each mode's last pass
    py::array_t<int> reversals;     // (modes,): reversals of the residue each mode came from
    int residueReversals = 0;       // reversals of the final residue
};

// Validates y and x (None: the sample indices) and decomposes them with the
// engine, the interpreter lock released while the engine runs.
Decomposition DecomposeSamples(py::object y, py::object x, int minExtrema, double threshold);
