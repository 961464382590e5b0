// emd_workbench.memd and the compiled half of memd_many: signals of several
// channels (or one complex signal) in, the engine's multivariate modes out.
#pragma once

#include "CallArguments.h"

#include <emd/Multivariate.h>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <optional>

namespace py = pybind11;

// The result handed to Python: every mode of every channel at one scale.
// For channels, modes is (modes, channels, n) and residue (channels, n),
// float64; for a complex signal, modes is (modes, n) and residue (n,),
// complex128 (real part channel 0, imaginary part channel 1).
struct MultivariateResult {
    py::array modes;
    py::array residue;
    py::array_t<double> ratios;         // (modes,): the energy ratio of each mode's last pass
    py::array_t<std::int64_t> passes;    // (modes,)
    py::array_t<std::int64_t> reversals; // (modes,): the most of any channel's residue
    py::dict options;
};

// The MEMD keywords of a call (the rows of kMemdOptionTable, then the
// sifting keywords as decompose reads them) for signals of `samples`
// samples; threads and progress are the caller's to take. Checked by the
// engine, which knows the channels, with the keyword named.
emd::MemdOptions TakeMemdOptions(CallArguments& call, std::size_t samples);
py::dict MemdKeywords(const emd::MemdOptions& options);

// memd(Y, x=None, *, channel_axis=0, **options).
MultivariateResult MemdCall(const py::args& args, const py::kwargs& kwargs);
// _memd_many(signals, x=None, *, channel_axis=0, signal_names=None,
// threads=0, progress=None, **options): a list of MultivariateResult.
py::list MemdManyCall(const py::args& args, const py::kwargs& kwargs);

void BindMultivariate(py::module_& m);
