// emd_workbench.eemd and emd_workbench.ceemdan: numpy arrays in, the engine's
// ensemble modes and residue out, with a progress callback that can cancel.
#pragma once

#include "CallArguments.h"
#include "DecomposeBinding.h"

#include <emd/Ensemble.h>

#include <pybind11/pybind11.h>

#include <cstddef>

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

// The ensemble's keywords of a call (members, noise, seed and the sifting
// keywords, `modes` among them) for a signal of `samples` samples; threads
// and progress are the caller's to take.
emd::EnsembleOptions TakeEnsembleOptions(CallArguments& call, std::size_t samples);
// The keywords that give those options back, for a signal of `samples`.
py::dict EnsembleKeywords(const emd::EnsembleOptions& options, std::size_t samples);
