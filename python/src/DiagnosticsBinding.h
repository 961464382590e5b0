// The diagnostics of a decomposition: the compiled halves of
// Decomposition.summary, emd_workbench.orthogonality and
// emd_workbench.significance, whose result types and tables are written in
// Python (emd_workbench/_diagnostics.py).
#pragma once

#include <pybind11/pybind11.h>

#include <string>

namespace py = pybind11;

// Decomposition.summary(x=None): the result's rows as a Summary.
py::object Summarize(const py::object& decomposition, const py::object& x, const py::object& fs,
                     const py::object& start);
extern const char* const kSummaryDoc;

// Adds _diagnose, _orthogonality, _significance and _white_noise_band.
void BindDiagnostics(py::module_& m);
