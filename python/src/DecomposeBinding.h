// emd_workbench.decompose: numpy arrays in, the engine's modes and residue out.
#pragma once

#include <emd/Decomposition.h>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <optional>

namespace py = pybind11;

// The result handed to Python. Every array owns its memory: nothing points
// into the engine's objects, which are gone by the time the caller sees them.
// The sifting facts belong to one decomposition; an ensemble averages many
// and has none, so it leaves them empty (None in Python).
struct Decomposition {
    py::array_t<double> modes;   // (modes, n), fastest first
    py::array_t<double> residue; // (n,)
    // (modes,): the energy ratio of each mode's last pass
    std::optional<py::array_t<double>> ratios;
    // (modes,): the sifting passes each mode took
    std::optional<py::array_t<std::int64_t>> passes;
    // (modes,): the reversals of the residue each mode came from
    std::optional<py::array_t<std::int64_t>> reversals;
    // The reversals of the final residue
    std::optional<std::int64_t> residueReversals;
    // The keywords that made it: the same call with them gives it again.
    py::dict options;
};

// Whether two results hold the same bits (any NaN equal to any NaN) and
// equal facts and options.
bool Same(const Decomposition& a, const Decomposition& b);
// What a Decomposition pickles as (its arrays, its facts and its options),
// and the Decomposition such a state makes again.
py::tuple StateOf(const Decomposition& d);
Decomposition FromState(const py::tuple& state);

// The engine's result as the module hands it over, its arrays taken over
// without a copy.
Decomposition ToPython(emd::Decomposition&& result, py::dict options);

// decompose(y, x=None, **options): reads and checks every argument (raising
// TypeError or ValueError naming the one at fault), then decomposes with the
// interpreter lock released, checking for Ctrl-C between passes.
Decomposition DecomposeCall(const py::args& args, const py::kwargs& kwargs);
