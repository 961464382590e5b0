// emd_workbench.eemd and emd_workbench.ceemdan: numpy arrays in, the engine's
// ensemble modes and residue out, with a progress callback that can cancel.
#pragma once

#include "DecomposeBinding.h"

#include <pybind11/pybind11.h>

namespace py = pybind11;

// eemd(y, x=None, **options) and ceemdan(...): read and check y, x and every
// option (the ensemble's own, members, noise, modes, seed, threads and
// progress, and the sifting keywords, which sift each member), then run the
// method with the interpreter lock released. Raises TypeError or ValueError
// naming the argument at fault, emd_workbench.Cancelled when the callback
// returns False, and whatever the callback raised (KeyboardInterrupt for
// Ctrl-C included).
Decomposition EemdCall(const py::args& args, const py::kwargs& kwargs);
Decomposition CeemdanCall(const py::args& args, const py::kwargs& kwargs);
