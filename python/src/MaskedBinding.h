// emd_workbench.mask_sift and iterated_mask_sift, and the compiled halves of
// their batches: numpy arrays in, the engine's masked modes and each mask's
// facts out.
#pragma once

#include "CallArguments.h"
#include "DecomposeBinding.h"

#include <emd/Masked.h>

#include <pybind11/pybind11.h>

#include <cstddef>

namespace py = pybind11;

// A Decomposition whose first modes were sifted with masks: `masks` is a
// MaskFacts of arrays, one entry per masked mode.
struct MaskedDecomposition : Decomposition {
    py::object masks;
};

// The masking keywords of a call (frequencies, amplitudes and the rows of
// kMaskOptionTable, then the sifting keywords as decompose reads them) for
// a signal of `samples` samples, checked; threads and progress are the
// caller's to take.
emd::MaskOptions TakeMaskOptions(CallArguments& call, std::size_t samples);
emd::IteratedMaskOptions TakeIteratedMaskOptions(CallArguments& call, std::size_t samples);
// The keywords that give those options back.
py::dict MaskKeywords(const emd::MaskOptions& options);
py::dict IteratedMaskKeywords(const emd::IteratedMaskOptions& options);

// mask_sift(y, x=None, **options) and iterated_mask_sift(...): read and
// check every argument (TypeError or ValueError naming the one at fault),
// then sift with the interpreter lock released; Cancelled when progress
// returns False, and whatever it (or Ctrl-C) raised.
MaskedDecomposition MaskSiftCall(const py::args& args, const py::kwargs& kwargs);
MaskedDecomposition IteratedMaskSiftCall(const py::args& args, const py::kwargs& kwargs);
// _mask_sift_many(signals, x=None, *, signal_names=None, threads=0,
// progress=None, **options) and _iterated_mask_sift_many: a list of
// MaskedDecomposition, each as the single call gives it.
py::list MaskSiftManyCall(const py::args& args, const py::kwargs& kwargs);
py::list IteratedMaskSiftManyCall(const py::args& args, const py::kwargs& kwargs);

// The result class, MaskFacts and the functions, with their docstrings.
void BindMasked(py::module_& m);
